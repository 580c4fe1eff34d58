#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <optional>

// Splits playlist bytes into lines of text as they arrive, decoding them the way media players
// read playlists: a byte order mark decides (UTF-8, UTF-16 LE or BE); without one, text that is
// valid UTF-8 throughout is UTF-8 and anything else is Latin-1, so no character is ever replaced
// by U+FFFD. Lines end at CR, LF or both (the empty lines between are passed on too).
//
// Whether text without a mark is UTF-8 is only known at its end. Lines are passed on as UTF-8
// until an invalid sequence shows up; when only ASCII came before it, reading goes on in
// Latin-1, which reads ASCII the same. Otherwise the text must be read again from its start
// with Encoding::Latin1: feed() then returns false and needsLatin1Reading() is true.
class PlaylistTextLines
{
public:
    enum class Encoding
    {
        Detect,
        Latin1
    };
    using LineSink = std::function<void(const QString &)>;

    PlaylistTextLines(Encoding encoding, LineSink sink);

    bool feed(QByteArrayView bytes);
    // Passes on the last line, which no line break ends.
    void finish();
    bool needsLatin1Reading() const { return m_needsLatin1Reading; }

private:
    enum class Mode
    {
        Undecided,
        Utf8UntilInvalid,
        Utf8WithMark,
        Latin1,
        Utf16
    };

    void chooseModeAndFeed(QByteArrayView head);
    void feedDecided(QByteArrayView bytes);
    void feedUtf16(QByteArrayView bytes);
    void feedBytes(QByteArrayView bytes);
    void passByteLine(QByteArrayView end);
    QString decodedLine(QByteArrayView line);

    Encoding m_encoding;
    LineSink m_sink;
    Mode m_mode = Mode::Undecided;
    QByteArray m_head;
    QByteArray m_byteLine;
    QString m_textLine;
    std::optional<QStringDecoder> m_utf16;
    bool m_firstLine = true;
    bool m_sawNonAscii = false;
    bool m_needsLatin1Reading = false;
};
