#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sqlite3.h>
#include <string_view>

// One prepared statement; values are always bound, never spliced into SQL text.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    SqliteStatement &bind(int index, const QString &value);
    SqliteStatement &bind(int index, std::int64_t value);
    SqliteStatement &bindNull(int index);
    SqliteStatement &bindUtf8(int index, QByteArrayView utf8);
    // Makes the statement ready to run again with new values.
    void reset();

    // True while a row is available.
    bool step();
    void run();

    QString text(int column) const;
    // The column's UTF-8 text, valid until the next step.
    std::string_view bytes(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};
