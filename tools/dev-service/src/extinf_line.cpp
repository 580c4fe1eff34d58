#include "extinf_line.h"

namespace {

bool endsValue(const QString &text, qsizetype position)
{
    return position >= text.size() || text[position].isSpace() || text[position] == u',';
}

void skipSpaces(const QString &text, qsizetype &position)
{
    while (position < text.size() && text[position].isSpace())
        ++position;
}

bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

bool isAsciiBlank(QChar character)
{
    return character == u' ' || (character >= u'\t' && character <= u'\r');
}

bool isNameCharacter(QChar character)
{
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z') ||
           isAsciiDigit(character) || character == u'_' || character == u'-';
}

// Where the leading duration (^\s*-?\d+(\.\d+)?) ends; 0 when the text has none. These
// scanners stand in for regular expressions: every entry's line goes through them, and a match
// object costs an allocation each time.
qsizetype durationEnd(const QString &text)
{
    qsizetype position = 0;
    while (position < text.size() && isAsciiBlank(text[position]))
        ++position;
    if (position < text.size() && text[position] == u'-')
        ++position;
    const qsizetype digits = position;
    while (position < text.size() && isAsciiDigit(text[position]))
        ++position;
    if (position == digits)
        return 0;
    if (position + 1 < text.size() && text[position] == u'.' && isAsciiDigit(text[position + 1])) {
        position += 2;
        while (position < text.size() && isAsciiDigit(text[position]))
            ++position;
    }
    return position;
}

// The attribute name at `position` ([A-Za-z0-9_-]+ followed by '='), or an empty view.
QStringView attributeNameAt(const QString &text, qsizetype position)
{
    qsizetype end = position;
    while (end < text.size() && isNameCharacter(text[end]))
        ++end;
    if (end == position || end >= text.size() || text[end] != u'=')
        return {};
    return QStringView(text).sliced(position, end - position);
}

} // namespace

QString ExtinfLine::normalisedName(const QString &name)
{
    QString normalised = name.toLower();
    normalised.replace(u'_', u'-');
    return normalised;
}

QString ExtinfLine::valueAt(const QString &text, qsizetype &position)
{
    const qsizetype start = position;
    if (position < text.size() && (text[position] == u'"' || text[position] == u'\'')) {
        // The closing quote is the first one that a blank, a comma or the line's end follows;
        // without one the quote was a stray and the value ends like an unquoted one.
        const QChar quote = text[position];
        for (qsizetype close = text.indexOf(quote, start + 1); close >= 0;
             close = text.indexOf(quote, close + 1)) {
            if (endsValue(text, close + 1)) {
                position = close + 1;
                return text.mid(start + 1, close - start - 1).trimmed();
            }
        }
        ++position;
    }
    while (!endsValue(text, position))
        ++position;
    QString value = text.mid(start, position - start);
    if (value.startsWith(u'"') || value.startsWith(u'\''))
        value.remove(0, 1);
    return value.trimmed();
}

ExtinfLine ExtinfLine::parse(const QString &text)
{
    ExtinfLine line;
    qsizetype position = durationEnd(text);
    for (;;) {
        skipSpaces(text, position);
        if (position >= text.size())
            return line;
        if (text[position] == u',') {
            line.m_title = text.mid(position + 1).trimmed();
            return line;
        }
        const QStringView name = attributeNameAt(text, position);
        if (name.isEmpty())
            break;
        position += name.size() + 1;
        const QString value = valueAt(text, position);
        line.m_attributes.insert(normalisedName(name.toString()), value);
    }
    // Neither an attribute nor the title's comma: the title follows the next comma, if any.
    const qsizetype comma = text.indexOf(u',', position);
    if (comma >= 0)
        line.m_title = text.mid(comma + 1).trimmed();
    return line;
}
