/*
 * Checks the add-playlist form and sends it to the service. save() starts the sequence: validate()
 * fills the error messages, and if all stay empty, send() posts the body from request() and ends
 * with added() or failed(). m_saving spans the wait for the reply and keeps a second request from
 * starting.
 */
#include "screens/management/add_playlist_form.h"

#include "services/api_service.h"

#include <QPointer>

namespace {

// The messages read the same in every language.
QString requiredMessage(const QString &field, const char *message)
{
    // An empty result means the field passed, which validate() relies on. Text is not trimmed, so
    // a single space counts as filled in.
    return field.isEmpty() ? QString::fromLatin1(message) : QString();
}

} // namespace

AddPlaylistForm::AddPlaylistForm(QObject *parent) : QObject(parent) {}

QJsonObject AddPlaylistForm::request() const
{
    QJsonObject body{{QStringLiteral("name"), m_name}, {QStringLiteral("type"), m_type}};
    if (isM3u()) {
        body.insert(QStringLiteral("m3u_url"), m_m3uUrl);
    } else {
        body.insert(QStringLiteral("server_url"), m_serverUrl);
        body.insert(QStringLiteral("username"), m_username);
        body.insert(QStringLiteral("password"), m_password);
    }
    return body;
}

bool AddPlaylistForm::validate()
{
    m_nameError = requiredMessage(m_name, "Name required");
    // Messages of the fields not shown are emptied, so an error left from before a change of type
    // cannot block saving.
    m_m3uUrlError = isM3u() ? requiredMessage(m_m3uUrl, "URL required") : QString();
    m_serverUrlError = isM3u() ? QString() : requiredMessage(m_serverUrl, "Server URL required");
    m_usernameError = isM3u() ? QString() : requiredMessage(m_username, "Username required");
    m_passwordError = isM3u() ? QString() : requiredMessage(m_password, "Password required");
    emit errorsChanged();
    return m_nameError.isEmpty() && m_m3uUrlError.isEmpty() && m_serverUrlError.isEmpty() &&
           m_usernameError.isEmpty() && m_passwordError.isEmpty();
}

void AddPlaylistForm::save()
{
    if (m_saving || !validate())
        return;
    send();
}

QCoro::Task<void> AddPlaylistForm::send()
{
    // The form can be destroyed while the reply is pending; without this check the coroutine would
    // resume on a dangling this.
    QPointer self(this);
    m_saving = true;
    emit savingChanged();
    const QVariantMap reply = co_await ApiService::addPlaylist(request());
    if (!self)
        co_return;
    // Cleared before the outcome is announced, so a handler of failed() can already call save()
    // again.
    m_saving = false;
    emit savingChanged();
    // A reply without this key yields an invalid QVariant and is treated as a failure.
    if (reply.value(QStringLiteral("success")) == QVariant(true)) {
        emit added();
        co_return;
    }
    const QString message = reply.value(QStringLiteral("message")).toString();
    emit failed(message.isEmpty() ? QStringLiteral("Failed to add") : message);
}
