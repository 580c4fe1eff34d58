#include "extinf_line.h"

#include <QRegularExpression>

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
    static const QRegularExpression duration(QStringLiteral(R"(^\s*-?\d+(\.\d+)?)"));
    static const QRegularExpression attributeName(QStringLiteral(R"(([A-Za-z0-9_-]+)=)"));
    ExtinfLine line;
    qsizetype position = 0;
    if (const QRegularExpressionMatch found = duration.match(text); found.hasMatch())
        position = found.capturedEnd();
    for (;;) {
        skipSpaces(text, position);
        if (position >= text.size())
            return line;
        if (text[position] == u',') {
            line.m_title = text.mid(position + 1).trimmed();
            return line;
        }
        const QRegularExpressionMatch name =
            attributeName.match(text, position, QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption);
        if (!name.hasMatch())
            break;
        position = name.capturedEnd();
        const QString value = valueAt(text, position);
        line.m_attributes.insert(normalisedName(name.captured(1)), value);
    }
    // Neither an attribute nor the title's comma: the title follows the next comma, if any.
    const qsizetype comma = text.indexOf(u',', position);
    if (comma >= 0)
        line.m_title = text.mid(comma + 1).trimmed();
    return line;
}
