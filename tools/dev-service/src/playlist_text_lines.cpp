/*
 * Cuts incoming bytes into text lines, whatever the sizes of the pieces they arrive in. Bytes are
 * held back until the encoding can be chosen, after which UTF-16 is decoded before splitting and
 * the other encodings are split before decoding. The unfinished end of a piece waits in a member
 * for the next one. The caller feeds the pieces in order and calls finish once; after feed has
 * returned false, the object accepts nothing more.
 */
#include "playlist_text_lines.h"

#include <algorithm>

namespace {

constexpr qsizetype longestMark = 3;

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool isLineBreak(QChar character)
{
    return character == u'\n' || character == u'\r';
}

} // namespace

PlaylistTextLines::PlaylistTextLines(Encoding encoding, LineSink sink)
    : m_encoding(encoding), m_sink(std::move(sink))
{}

bool PlaylistTextLines::feed(QByteArrayView bytes)
{
    if (m_needsLatin1Reading)
        return false;
    if (m_mode != Mode::Undecided) {
        feedDecided(bytes);
        return !m_needsLatin1Reading;
    }
    // The byte order mark needs the first three bytes.
    m_head.append(bytes);
    // The exchange empties m_head, while the temporary it returns lives until the call ends, so
    // the view passed on stays valid.
    if (m_head.size() >= longestMark)
        chooseModeAndFeed(std::exchange(m_head, {}));
    return !m_needsLatin1Reading;
}

void PlaylistTextLines::finish()
{
    // Input shorter than three bytes is still undecided here.
    if (m_mode == Mode::Undecided)
        chooseModeAndFeed(std::exchange(m_head, {}));
    if (m_needsLatin1Reading)
        return;
    if (m_mode == Mode::Utf16)
        m_sink(std::exchange(m_textLine, {}));
    else
        passByteLine({});
}

void PlaylistTextLines::chooseModeAndFeed(QByteArrayView head)
{
    // A mark outranks the requested encoding, so even a Latin-1 reading follows it.
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_mode = Mode::Utf8WithMark;
        head = head.sliced(3);
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        m_mode = Mode::Utf16;
        m_utf16.emplace(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                    : QStringConverter::Utf16BE);
        head = head.sliced(2);
    } else {
        m_mode = m_encoding == Encoding::Latin1 ? Mode::Latin1 : Mode::Utf8UntilInvalid;
    }
    feedDecided(head);
}

void PlaylistTextLines::feedDecided(QByteArrayView bytes)
{
    if (m_mode == Mode::Utf16)
        feedUtf16(bytes);
    else
        feedBytes(bytes);
}

void PlaylistTextLines::feedUtf16(QByteArrayView bytes)
{
    // UTF-16 line breaks are two bytes, so the text is decoded before it is split.
    m_textLine += m_utf16->decode(bytes);
    qsizetype start = 0;
    for (qsizetype end = 0; end < m_textLine.size(); ++end) {
        if (isLineBreak(m_textLine[end])) {
            m_sink(m_textLine.sliced(start, end - start));
            start = end + 1;
        }
    }
    // From "ab\ncd" the line "ab" has been passed on, start is 3 and "cd" stays for the next
    // piece.
    m_textLine.remove(0, start);
}

void PlaylistTextLines::feedBytes(QByteArrayView bytes)
{
    qsizetype start = 0;
    for (qsizetype end = 0; end < bytes.size() && !m_needsLatin1Reading; ++end) {
        // In UTF-8 and Latin-1 these bytes do not occur inside another character, so each line can
        // be decoded alone.
        if (bytes[end] == '\n' || bytes[end] == '\r') {
            passByteLine(bytes.sliced(start, end - start));
            start = end + 1;
        }
    }
    if (!m_needsLatin1Reading)
        m_byteLine.append(bytes.sliced(start));
}

void PlaylistTextLines::passByteLine(QByteArrayView end)
{
    // Only a line that began in an earlier piece is gathered first.
    QString line;
    if (m_byteLine.isEmpty()) {
        line = decodedLine(end);
    } else {
        m_byteLine.append(end);
        line = decodedLine(m_byteLine);
    }
    if (m_needsLatin1Reading)
        return;
    // The state is brought up to date before the sink runs; a line that needs a second reading
    // does not reach it.
    m_byteLine.clear();
    m_firstLine = false;
    m_sink(line);
}

QString PlaylistTextLines::decodedLine(QByteArrayView line)
{
    if (m_mode == Mode::Latin1 || isAscii(line))
        return QString::fromLatin1(line);
    // A second mark right after the first is dropped, as decoding the whole text would.
    const auto markHandling =
        m_mode == Mode::Utf8WithMark && m_firstLine
            ? QStringConverter::Flag::Stateless
            : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    // Being stateless, the decoder reports a sequence cut off at the line's end as an error
    // instead of waiting for more bytes.
    QStringDecoder decoder(QStringConverter::Utf8, markHandling);
    QString text = decoder.decode(line);
    if (m_mode == Mode::Utf8WithMark || !decoder.hasError()) {
        m_sawNonAscii = true;
        return text;
    }
    // Once a line holding bytes C3 A9 has gone out as "é", a later lone E9 proves the guess wrong,
    // and that line cannot be recalled. With only ASCII before it, switching to Latin-1 is enough.
    if (m_sawNonAscii) {
        m_needsLatin1Reading = true;
        return {};
    }
    m_mode = Mode::Latin1;
    return QString::fromLatin1(line);
}
