#include "text_decoding.h"

#include <QStringDecoder>
#include <optional>

namespace {

QString decodedWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

bool TextDecoding::isValidUtf8(const QByteArray &bytes)
{
    return strictUtf8(bytes).has_value();
}

QString TextDecoding::decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodedWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodedWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodedWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    return strictUtf8(bytes).value_or(QString::fromLatin1(bytes));
}
