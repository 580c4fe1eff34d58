#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The add-playlist dialog's form: an M3U link, or an Xtream Codes server with its
// credentials. Each field keeps its text while the other type is shown; only the shown
// fields are checked and sent.
class AddPlaylistForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    Q_PROPERTY(QString type MEMBER m_type NOTIFY fieldsChanged)
    Q_PROPERTY(QString m3uUrl MEMBER m_m3uUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString serverUrl MEMBER m_serverUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(bool isM3u READ isM3u NOTIFY fieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString m3uUrlError READ m3uUrlError NOTIFY errorsChanged)
    Q_PROPERTY(QString serverUrlError READ serverUrlError NOTIFY errorsChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)

public:
    static constexpr auto kM3uType = "m3u_url";
    static constexpr auto kXtreamType = "xtream";

    explicit AddPlaylistForm(QObject *parent = nullptr);

    bool isM3u() const { return m_type == QLatin1String(kM3uType); }
    bool saving() const { return m_saving; }
    QString nameError() const { return m_nameError; }
    QString m3uUrlError() const { return m_m3uUrlError; }
    QString serverUrlError() const { return m_serverUrlError; }
    QString usernameError() const { return m_usernameError; }
    QString passwordError() const { return m_passwordError; }

    // The request body from the shown fields, values exactly as typed.
    QJsonObject request() const;
    // Sets the messages of the shown fields; true when none is empty.
    bool validate();

    // Validates, then sends; ends with added() or failed().
    Q_INVOKABLE void save();

signals:
    void fieldsChanged();
    void savingChanged();
    void errorsChanged();
    void added();
    // The service refused or could not be reached; the form stays as typed.
    void failed(const QString &message);

private:
    QCoro::Task<void> send();

    QString m_name;
    QString m_type = QString::fromLatin1(kM3uType);
    QString m_m3uUrl;
    QString m_serverUrl;
    QString m_username;
    QString m_password;
    bool m_saving = false;
    QString m_nameError;
    QString m_m3uUrlError;
    QString m_serverUrlError;
    QString m_usernameError;
    QString m_passwordError;
};
