#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// The application's key-value store: one SQLite file with typed values. Other processes
// (the background check, the demo launcher, tests) open the same file, so the table layout
// is a stable format: preferences(key TEXT PRIMARY KEY, type TEXT, value).
class PreferenceStore
{
public:
    enum class Type
    {
        Text,
        Bool,
        Int,
        Real
    };

    // Opens (or creates) the store at `path`. A file that is not a database, or fails its
    // integrity check, is moved aside with its journal files and a fresh store is started in
    // its place. A store that is intact but cannot be written (full disk, locked elsewhere,
    // read-only) is kept and opened for reading: its writes fail, nothing stored is lost.
    static std::unique_ptr<PreferenceStore> open(const QString &path);
    static QString defaultPath();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;

    QString path() const { return m_path; }

    std::optional<QString> getText(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getReal(const QString &key) const;

    bool setText(const QString &key, const QString &value);
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setReal(const QString &key, double value);
    bool remove(const QString &key);

    // Reads one key and writes what `change` makes of it inside one BEGIN IMMEDIATE
    // transaction, so two processes updating the same key never lose an update.
    // `change` receives the current value (invalid when absent) and returns the new one;
    // an invalid result removes the key. The value's QMetaType picks the stored type.
    bool update(const QString &key, const std::function<QVariant(const QVariant &)> &change);

    // Every key, for tests and the watch-history sheet.
    QStringList keys() const;

    // How many writes this store refused since it was opened (full disk, read-only, busy).
    quint64 failedWrites() const { return m_failedWrites; }

private:
    struct OpenAttempt
    {
        sqlite3 *db = nullptr;
        QString error;
        bool damaged = false; // the file itself is not a sound database
    };

    PreferenceStore(sqlite3 *db, QString path);
    static OpenAttempt openDatabase(const QString &path, bool readOnly);
    QVariant read(const QString &key, Type expected) const;
    QVariant readAny(const QString &key) const;
    bool write(const QString &key, const QVariant &value);
    bool exec(const char *sql) const;
    void logError(const char *operation) const;
    void failWrite(const char *operation);

    sqlite3 *m_db;
    QString m_path;
    quint64 m_failedWrites = 0;
};
