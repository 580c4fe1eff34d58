/*
 * Owns one SQLite prepared statement from construction to destruction. Callers bind values, call
 * step() until it returns false and read columns in between, or use run() when no rows matter.
 * Before a second run they call reset(). Parameter indexes start at 1, column indexes at 0.
 */
#include "sqlite_statement.h"

#include <stdexcept>
#include <string>

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    // On failure SQLite leaves the handle null, so nothing leaks although the destructor does not
    // run after a throw.
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
}

SqliteStatement::~SqliteStatement()
{
    // Must happen before the connection is closed, so a statement may not outlive its database.
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 ends with this
    // function.
    sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
    return *this;
}

SqliteStatement &SqliteStatement::bindUtf8(int index, QByteArrayView utf8)
{
    sqlite3_bind_text(m_statement, index, utf8.data(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset() alone keeps the old values; clearing makes a parameter that is not bound
    // again NULL.
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(m_db));
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

QString SqliteStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The length is asked for after the text, so it counts the UTF-8 form. SQL NULL gives a null
    // QString.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column)) : QString();
}

std::string_view SqliteStatement::bytes(int column) const
{
    // The view points into SQLite's own memory, so reset() and destruction end it as well.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return data ? std::string_view(data, sqlite3_column_bytes(m_statement, column))
                : std::string_view();
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}
