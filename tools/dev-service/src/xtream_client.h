#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Reads an Xtream Codes server's player_api.php and maps its answers to channel entries.
class XtreamClient
{
public:
    struct Reply
    {
        bool m_ok = false;
        QJsonValue m_value;
        QString m_error;
        // The server answered, but knows no such item.
        bool m_notFound = false;
        // Parts of a catalogue that could not be read while the rest was.
        QStringList m_notes;
    };

    struct Login
    {
        QString m_server;
        QString m_username;
        QString m_password;
    };

    XtreamClient(const QString &serverUrl, const QString &username, const QString &password);

    // The server address without trailing slashes, or nothing when it is not an http(s) address.
    static std::optional<QString> normalisedServer(const QString &serverUrl);
    // Server, user and password of a pasted "get.php?username=...&password=..." link.
    static std::optional<Login> loginFromLink(const QString &link);

    Reply verifyAccount() const;
    Reply channels() const;
    Reply seriesDetails(const QString &seriesId) const;
    Reply movieDetails(const QString &vodId) const;
    Reply shortGuide(const QString &streamId) const;

private:
    Reply call(const QString &action, const QString &idName = {},
               const QString &idValue = {}) const;
    Reply categoryNames(const QString &action, QJsonObject *names) const;
    // The items of a list the server sent as an array or as an object keyed by id.
    Reply listOf(const QString &action) const;
    QString streamUrl(const QString &kind, const QString &id, const QString &extension) const;
    QJsonObject liveEntry(const QJsonObject &stream, const QJsonObject &categories) const;
    QJsonObject movieEntry(const QJsonObject &stream, const QJsonObject &categories) const;
    QJsonObject seriesEntry(const QJsonObject &series, const QJsonObject &categories) const;
    QJsonObject episodeEntry(const QJsonObject &episode, const QString &seasonKey,
                             const QString &fallbackLogo) const;

    QString m_server;
    QString m_username;
    QString m_password;
};
