/*
 * Checks bytes for valid UTF-8 by decoding them and asking the decoder about errors, which
 * QString::fromUtf8() would hide behind replacement characters.
 */
#include "text_decoding.h"

#include <QStringDecoder>
#include <optional>

namespace {

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of waiting for more bytes.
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
