/*
 * Paints the QR code of its text at the top left, rendered anew on each paint to the item's
 * shorter side; a changed text schedules a repaint.
 */
#include "screens/management/qr_code_item.h"

#include "screens/management/qr_code.h"

#include <QPainter>
#include <algorithm>

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    const int side = int(std::min(width(), height()));
    const QImage image = QrCode::render(m_text, side);
    if (!image.isNull())
        painter->drawImage(QPoint(0, 0), image);
}
