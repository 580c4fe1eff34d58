/*
 * Keeps typed key-value pairs in one SQLite table, where each row names its type beside its value.
 * Opening restricts the file to its owner, then tries to open it for writing; a damaged file is
 * moved aside and replaced, while an intact one that cannot be written is opened read-only. Typed
 * getters pass through read() and readAny(), setters through write(), and update() joins a read
 * and a write or removal in one transaction. Write failures reported by SQLite are logged and
 * counted.
 */
#include "platform/preference_store.h"

#include "platform/logging_categories.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <sqlite3.h>

namespace {

// How long SQLite keeps retrying when another connection holds the lock before a call fails as
// busy.
constexpr int kBusyTimeoutMs = 5000;

// These names are stored in the type column and compared again in decodeValue(), so changing one
// makes the rows already stored under it unreadable.
const char *typeName(PreferenceStore::Type type)
{
    switch (type) {
    case PreferenceStore::Type::Text:
        return "text";
    case PreferenceStore::Type::Bool:
        return "bool";
    case PreferenceStore::Type::Int:
        return "int";
    case PreferenceStore::Type::Real:
        return "real";
    }
    return "text";
}

// All listed integer kinds share the one Int type. A kind not listed, such as a float or a byte
// array, gives nothing, and write() then refuses it.
std::optional<PreferenceStore::Type> typeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return PreferenceStore::Type::Text;
    case QMetaType::Bool:
        return PreferenceStore::Type::Bool;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return PreferenceStore::Type::Int;
    case QMetaType::Double:
        return PreferenceStore::Type::Real;
    default:
        return std::nullopt;
    }
}

// A prepared statement that finalizes itself.
class Statement
{
public:
    // A failed prepare leaves the pointer null, so callers check valid() before they bind or step.
    // Finalizing a null statement does nothing.
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool valid() const { return m_stmt != nullptr; }
    sqlite3_stmt *get() const { return m_stmt; }
    void bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when
        // this method returns. Parameter indexes start at 1.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

QString columnText(sqlite3_stmt *stmt, int column)
{
    // The text must be fetched before its length: fetching may convert the value to UTF-8, and the
    // byte count then applies to that form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

// Expects the type name in column 0 and the value in column 1. An unknown type name gives an
// invalid variant, which callers cannot tell from a missing key.
QVariant decodeValue(sqlite3_stmt *stmt)
{
    const QString type = columnText(stmt, 0);
    if (type == QLatin1String("text"))
        return columnText(stmt, 1);
    if (type == QLatin1String("bool"))
        return sqlite3_column_int64(stmt, 1) != 0;
    // The qint64 makes a LongLong variant, which typeOf() maps back to Int.
    if (type == QLatin1String("int"))
        return qint64(sqlite3_column_int64(stmt, 1));
    if (type == QLatin1String("real"))
        return sqlite3_column_double(stmt, 1);
    return {};
}

// Only these mean the file itself is damaged; a full disk, a lock held elsewhere, a read-only
// file or a refused permission leave an intact store that must not be replaced.
bool isDamage(int resultCode)
{
    // An extended code carries its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// "ok", or why the file is damaged; nothing when the check itself could not run.
std::optional<QString> quickCheck(sqlite3 *db, int *resultCode)
{
    Statement check(db, "PRAGMA quick_check");
    // A statement that could not be prepared has no step result, so the connection's last error
    // code stands in for it.
    const int rc = check.valid() ? check.step() : sqlite3_errcode(db);
    *resultCode = rc;
    if (rc != SQLITE_ROW)
        return std::nullopt;
    // Only the first row is read: it is either "ok" or the first problem found.
    return columnText(check.get(), 0);
}

// Moves the damaged file and its journal files aside together, so that what is in them can
// still be recovered by hand. Returns the new name, or nothing when the file stayed.
std::optional<QString> moveAside(const QString &path)
{
    // The stamp is in UTC and exact to the second. A second move within the same second gets the
    // same name and fails, since QFile::rename does not overwrite an existing file.
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    const QString aside = path + QStringLiteral(".corrupt-") + stamp;
    if (!QFile::rename(path, aside)) {
        qCInfo(lcStore).noquote() << "Preference store is damaged but could not be moved to"
                                  << aside;
        return std::nullopt;
    }
    // SQLite finds these files by the database's name. They take the new base name to stay with
    // their data; left behind, they would lie beside the new database as if they were its own.
    for (const char *suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
    qCInfo(lcStore).noquote() << "Preference store was unreadable; moved it to" << aside
                              << "and started an empty one";
    return aside;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Takes the group's and others' rights away and adds none: a store the user made read-only
// stays so.
void keepToOwner(const QString &file)
{
    // The mask only clears bits: a file with mode 0644 becomes 0600 and one with 0444 becomes
    // 0400. The owner's execute right is kept because a folder cannot be entered without it, so
    // 0755 becomes 0700.
    QFile::setPermissions(file, QFile::permissions(file) & (kOwnerOnly | QFileDevice::ExeOwner));
}

// The store holds watch progress keyed by stream address, and Xtream addresses carry the user's
// name and password: its folder and files are the user's alone. A new file is made private
// before SQLite writes to it; SQLite gives its -wal and -shm files the database's mode.
void makePrivate(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    // This closes the whole containing folder to other users, not just the store's files.
    keepToOwner(folder);
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        // NewOnly fails if the file has appeared in the meantime, so existing content is not
        // truncated. SQLite accepts the resulting file of zero bytes as a new, empty database.
        created.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
    }
    // The empty suffix stands for the database itself; the others cover journal files left from an
    // earlier run.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo::exists(file))
            keepToOwner(file);
    }
}

} // namespace

QString PreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.sqlite");
}

// Makes up to three attempts: for writing, for writing again after a damaged file was moved aside,
// and read-only. Returns null when none gives a connection.
std::unique_ptr<PreferenceStore> PreferenceStore::open(const QString &path)
{
    makePrivate(path);
    OpenAttempt attempt = openDatabase(path, false);
    // If the damaged file cannot be moved, the damaged flag stays set, which also rules out the
    // read-only attempt below, so the result is null.
    if (!attempt.db && attempt.damaged && moveAside(path)) {
        makePrivate(path);
        attempt = openDatabase(path, false);
    }
    if (!attempt.db && !attempt.damaged && QFileInfo::exists(path)) {
        // Keep what is stored readable; every write then fails with its own console line.
        qCInfo(lcStore).noquote() << "Preference store cannot be written, keeping it as it is:"
                                  << attempt.error;
        attempt = openDatabase(path, true);
    }
    if (!attempt.db) {
        qCInfo(lcStore).noquote() << "Preference store cannot be opened:" << attempt.error;
        return nullptr;
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(attempt.db, path));
}

// Hands out a connection only after opening, setup and the quick check have all succeeded. On
// failure the connection is closed, and the attempt carries the error text and whether the file
// counts as damaged.
PreferenceStore::OpenAttempt PreferenceStore::openDatabase(const QString &path, bool readOnly)
{
    OpenAttempt attempt;
    sqlite3 *db = nullptr;
    // FULLMUTEX makes SQLite serialize the calls on this connection, so threads may share it.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_FULLMUTEX;
    // The error text must be a copy made before this runs, because SQLite's own message belongs to
    // the connection closed here.
    const auto fail = [&](int resultCode, const QString &error) {
        attempt.error = error;
        attempt.damaged = isDamage(resultCode);
        // Closing would copy the WAL into the file it failed with; leave both as they are.
        if (db)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
        return attempt;
    };
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // A failed open usually still yields a connection, which holds the message and has to be
    // closed. Extended codes are not switched on yet, so the extended code is asked for
    // explicitly.
    if (rc != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite may put off reading the file until the first statement, so the read-only setup
    // queries the schema to bring errors out here. The value column has no declared type, so
    // SQLite keeps each value in the form it was bound: the text "12" stays text.
    const char *setup = readOnly ? "SELECT count(*) FROM sqlite_master;"
                                 : "PRAGMA journal_mode=WAL;"
                                   "CREATE TABLE IF NOT EXISTS preferences("
                                   " key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";
    char *message = nullptr;
    rc = sqlite3_exec(db, setup, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString error =
            message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(message);
        return fail(rc, error);
    }
    const std::optional<QString> check = quickCheck(db, &rc);
    if (!check)
        return fail(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    // A problem reported by the check arrives as an ordinary row, not as an error code, so
    // SQLITE_CORRUPT is passed to have open() treat the file as damaged.
    if (*check != QLatin1String("ok"))
        return fail(SQLITE_CORRUPT, QStringLiteral("integrity check failed: ") + *check);
    attempt.db = db;
    return attempt;
}

PreferenceStore::PreferenceStore(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

PreferenceStore::~PreferenceStore()
{
    // sqlite3_close refuses while a statement is still open; here each statement is local to the
    // method that uses it and is finalized when that method returns.
    sqlite3_close(m_db);
}

void PreferenceStore::logError(const char *operation) const
{
    // The message is that of the connection's latest failed call, so this has to run before
    // another call replaces it.
    qCInfo(lcStore).noquote() << "Preference store" << operation
                              << "error:" << sqlite3_errmsg(m_db);
}

void PreferenceStore::failWrite(const char *operation)
{
    logError(operation);
    ++m_failedWrites;
}

// Logs a failure under the SQL text itself but does not count it; update() does the counting for
// its transaction.
bool PreferenceStore::exec(const char *sql) const
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    logError(sql);
    return false;
}

QVariant PreferenceStore::readAny(const QString &key) const
{
    Statement select(m_db, "SELECT type, value FROM preferences WHERE key = ?1");
    if (!select.valid()) {
        logError("read");
        return {};
    }
    select.bindText(1, key);
    const int rc = select.step();
    if (rc == SQLITE_ROW)
        return decodeValue(select.get());
    // SQLITE_DONE means that the key is not stored, which is an ordinary result and not logged.
    if (rc != SQLITE_DONE)
        logError("read");
    return {};
}

QVariant PreferenceStore::read(const QString &key, Type expected) const
{
    QVariant value = readAny(key);
    // A value of another type is treated like a missing one: after setText() with "5", getInt() on
    // that key gives nothing.
    if (!value.isValid() || typeOf(value) != expected)
        return {};
    return value;
}

std::optional<QString> PreferenceStore::getText(const QString &key) const
{
    const QVariant value = read(key, Type::Text);
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QVariant value = read(key, Type::Bool);
    return value.isValid() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const QVariant value = read(key, Type::Int);
    return value.isValid() ? std::optional(value.toLongLong()) : std::nullopt;
}

std::optional<double> PreferenceStore::getReal(const QString &key) const
{
    const QVariant value = read(key, Type::Real);
    return value.isValid() ? std::optional(value.toDouble()) : std::nullopt;
}

// Inserts the key or overwrites both its type and its value, so a key may change type from one
// write to the next. A value of an unsupported kind is refused before the database is touched,
// without a log line or a count.
bool PreferenceStore::write(const QString &key, const QVariant &value)
{
    const std::optional<Type> type = typeOf(value);
    if (!type)
        return false;
    Statement upsert(m_db, "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3)"
                           " ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3");
    if (!upsert.valid()) {
        failWrite("write");
        return false;
    }
    upsert.bindText(1, key);
    // SQLITE_STATIC skips the copy, which is allowed because typeName() returns string literals
    // that outlive the statement.
    sqlite3_bind_text(upsert.get(), 2, typeName(*type), -1, SQLITE_STATIC);
    switch (*type) {
    case Type::Text:
        upsert.bindText(3, value.toString());
        break;
    case Type::Bool:
        sqlite3_bind_int64(upsert.get(), 3, value.toBool() ? 1 : 0);
        break;
    case Type::Int:
        sqlite3_bind_int64(upsert.get(), 3, value.toLongLong());
        break;
    case Type::Real:
        sqlite3_bind_double(upsert.get(), 3, value.toDouble());
        break;
    }
    if (upsert.step() == SQLITE_DONE)
        return true;
    failWrite("write");
    return false;
}

bool PreferenceStore::setText(const QString &key, const QString &value)
{
    return write(key, value);
}

bool PreferenceStore::setBool(const QString &key, bool value)
{
    // The bool turns into a Bool variant, from which write() picks the stored type; passing an int
    // instead would store the entry as Int, and getBool() would not find it.
    return write(key, value);
}

bool PreferenceStore::setInt(const QString &key, qint64 value)
{
    return write(key, value);
}

bool PreferenceStore::setReal(const QString &key, double value)
{
    return write(key, value);
}

bool PreferenceStore::remove(const QString &key)
{
    Statement del(m_db, "DELETE FROM preferences WHERE key = ?1");
    if (!del.valid()) {
        failWrite("remove");
        return false;
    }
    del.bindText(1, key);
    // Deleting a key that is not stored also ends in SQLITE_DONE and counts as success.
    if (del.step() == SQLITE_DONE)
        return true;
    failWrite("remove");
    return false;
}

// Hands the current value to the given function and stores what it returns. An invalid variant
// means "no readable value" on the way in and "remove the key" on the way out. The function must
// not call update() on the same store, because SQLite refuses a BEGIN inside a transaction.
bool PreferenceStore::update(const QString &key,
                             const std::function<QVariant(const QVariant &)> &change)
{
    // IMMEDIATE takes the write lock before the read, so no other connection can change the value
    // between reading and writing it.
    if (!exec("BEGIN IMMEDIATE")) {
        ++m_failedWrites;
        return false;
    }
    const QVariant next = change(readAny(key));
    const bool written = next.isValid() ? write(key, next) : remove(key);
    if (written && exec("COMMIT"))
        return true;
    // Ends the transaction after a failed write or commit; left open, it would make the next BEGIN
    // fail.
    exec("ROLLBACK");
    // write() and remove() have already counted their own database failures, so only a failed
    // COMMIT is added here.
    if (written)
        ++m_failedWrites;
    return false;
}

// Keys come sorted by SQLite's default byte order, so "Z" stands before "a". The list is also
// empty when the query cannot be prepared.
QStringList PreferenceStore::keys() const
{
    QStringList result;
    Statement select(m_db, "SELECT key FROM preferences ORDER BY key");
    while (select.valid() && select.step() == SQLITE_ROW)
        result << columnText(select.get(), 0);
    return result;
}
