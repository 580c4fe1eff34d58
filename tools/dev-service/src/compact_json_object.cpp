/*
 * Collects members in the order they are inserted and sorts them by key only when toJson writes
 * the text. Values stay typed until then, except nested objects, which are turned into text at
 * once. Every key and string goes through appendString, which escapes ASCII itself, converts other
 * characters to UTF-8 in runs and leaves broken UTF-16 to Qt.
 */
#include "compact_json_object.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

constexpr char16_t firstNonAscii = 0x80;
constexpr char16_t firstPrintable = 0x20;

// A high surrogate directly followed by a low one is skipped as a pair. D83D DE00 is whole, while
// D83D alone or DE00 D83D is not.
bool hasUnpairedSurrogate(const QString &text)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (character.isHighSurrogate() && index + 1 < text.size() &&
            text[index + 1].isLowSurrogate())
            ++index;
        else if (character.isSurrogate())
            return true;
    }
    return false;
}

// Takes only characters below firstNonAscii, since the cast to char at the end would cut off
// higher ones.
void appendEscapedAscii(QByteArray &json, char16_t character)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    switch (character) {
    case u'"':
        json += "\\\"";
        return;
    case u'\\':
        json += "\\\\";
        return;
    case u'\b':
        json += "\\b";
        return;
    case u'\f':
        json += "\\f";
        return;
    case u'\n':
        json += "\\n";
        return;
    case u'\r':
        json += "\\r";
        return;
    case u'\t':
        json += "\\t";
        return;
    default:
        if (character < firstPrintable) {
            json += "\\u00";
            json += hexDigits[character >> 4];
            json += hexDigits[character & 0xF];
        } else {
            json += static_cast<char>(character);
        }
    }
}

} // namespace

void CompactJsonObject::insert(const QString &key, const QString &value)
{
    set(key, value);
}

void CompactJsonObject::insert(const QString &key, qint64 value)
{
    set(key, value);
}

// Takes the nested object as it is now; members added to it later do not show up here.
void CompactJsonObject::insert(const QString &key, const CompactJsonObject &value)
{
    set(key, Written{value.toJson()});
}

void CompactJsonObject::set(const QString &key, Value value)
{
    // The search keeps keys unique, so toJson's sort never meets two equal keys.
    for (auto &[existing, existingValue] : m_members) {
        if (existing == key) {
            existingValue = std::move(value);
            return;
        }
    }
    m_members.emplace_back(key, std::move(value));
}

QByteArray CompactJsonObject::toJson() const
{
    // QJsonObject orders keys by their UTF-16 code units, as QString's operator< does.
    std::vector<const std::pair<QString, Value> *> ordered;
    ordered.reserve(m_members.size());
    for (const auto &member : m_members)
        ordered.push_back(&member);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto *left, const auto *right) { return left->first < right->first; });
    QByteArray json = "{";
    for (const auto *member : ordered) {
        // Only the opening brace is there before the first member, so that one gets no comma.
        if (json.size() > 1)
            json += ',';
        appendString(json, member->first);
        json += ':';
        if (const auto *text = std::get_if<QString>(&member->second))
            appendString(json, *text);
        else if (const auto *number = std::get_if<qint64>(&member->second))
            json += QByteArray::number(*number);
        else
            json += std::get<Written>(member->second).m_json;
    }
    json += '}';
    return json;
}

QByteArray CompactJsonObject::escapedText(const QString &text)
{
    QByteArray json;
    appendString(json, text);
    return json.sliced(1, json.size() - 2);
}

void CompactJsonObject::appendString(QByteArray &json, const QString &text)
{
    if (hasUnpairedSurrogate(text)) {
        // Left to Qt: how it writes a broken UTF-16 text is its own affair.
        const QByteArray written = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        // Cuts off the array's brackets and keeps the quoted string.
        json += QByteArrayView(written).sliced(1, written.size() - 2);
        return;
    }
    json += '"';
    qsizetype otherRunStart = -1;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t character = text[index].unicode();
        if (character >= firstNonAscii) {
            // Runs of other characters are converted together.
            if (otherRunStart < 0)
                otherRunStart = index;
            // Both halves of a surrogate pair land in the same run; converted one by one they
            // would not give a valid character.
            continue;
        }
        if (otherRunStart >= 0) {
            json += QStringView(text).sliced(otherRunStart, index - otherRunStart).toUtf8();
            otherRunStart = -1;
        }
        appendEscapedAscii(json, character);
    }
    // Writes a run that reaches the end of the text, which no ASCII character has closed.
    if (otherRunStart >= 0)
        json += QStringView(text).sliced(otherRunStart).toUtf8();
    json += '"';
}
