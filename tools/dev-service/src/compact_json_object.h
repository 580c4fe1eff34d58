#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <variant>
#include <vector>

// Writes a JSON object exactly as QJsonDocument::Compact writes the same QJsonObject (keys in
// Qt's order, Qt's escapes), without building one: imports write an object per entry, and
// QJsonObject's inserts and serialisation were most of an import's time.
class CompactJsonObject
{
public:
    // A later value under the same key replaces the earlier one, as in QJsonObject.
    void insert(const QString &key, const QString &value);
    void insert(const QString &key, qint64 value);
    void insert(const QString &key, const CompactJsonObject &value);

    QByteArray toJson() const;
    // Appends the text as a JSON string, quotes included.
    static void appendString(QByteArray &json, const QString &text);
    // The text as it stands between the quotes of a JSON string.
    static QByteArray escapedText(const QString &text);

private:
    // Nested objects are kept written.
    struct Written
    {
        QByteArray m_json;
    };
    using Value = std::variant<QString, qint64, Written>;

    void set(const QString &key, Value value);

    std::vector<std::pair<QString, Value>> m_members;
};
