/*
 * Turns a text into a QR image in two steps: libqrencode's modules become one pixel each, then
 * that small image is enlarged by a whole factor onto a white square. A failed encoding gives a
 * null image, which the second step hands on.
 */
#include "screens/management/qr_code.h"

#include <QPainter>
#include <algorithm>
#include <memory>
#include <qrencode.h>

QImage QrCode::modules(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Byte mode encodes the text exactly as it stands; version 0 asks for the smallest.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.data()),
                          0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code)
        return {};
    const int width = code->width;
    QImage image(width, width, QImage::Format_RGB32);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x) {
            // Only the lowest bit of a module's byte says dark or light.
            const bool dark = code->data[y * width + x] & 1;
            image.setPixel(x, y, dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return image;
}

QImage QrCode::render(const QString &text, int side)
{
    const QImage code = modules(text);
    if (code.isNull() || side <= 0)
        return {};
    // Integer division keeps modules whole: 25 modules in a side of 110 give scale 4, 100 drawn
    // pixels and a margin of 5.
    const int scale = std::max(1, side / code.width());
    const int drawn = code.width() * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int offset = (side - drawn) / 2;
    painter.drawImage(QRect(offset, offset, drawn, drawn), code);
    return image;
}
