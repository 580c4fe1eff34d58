#pragma once

#include <QTemporaryDir>
#include <QUrl>

// A fresh application profile for one test: a preference store in a temporary directory,
// registered with the platform registry, plus the real credential store under a service name
// of its own so tests never touch a user's secrets.
class TestProfile
{
public:
    TestProfile();
    ~TestProfile();

    QString directory() const { return m_directory.path(); }
    QString preferencesPath() const;
    void pointAt(const QUrl &serviceBaseUrl);
    // A signed-in device: content calls go out only with a stored token.
    void storeToken(const QString &token = QStringLiteral("test-token"));
    // Every key and text value of the preference store, read through SQLite, so that recent
    // writes still in the WAL count too.
    QString storedText() const;
    // Replaces the store with one opened from `path` (for corrupt-file cases).
    void reopenPreferences();

    static QString credentialServiceName();

private:
    QTemporaryDir m_directory;
};
