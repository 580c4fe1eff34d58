#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// One playlist item as the service delivers it. Receivers keep the fields they do not read;
// QJsonObject is implicitly shared, so copies are cheap and never change the original.
using ChannelEntry = QJsonObject;
using ChannelList = QList<ChannelEntry>;

// A field as the screens show it: strings as they are, numbers in decimal (the service sends
// ids, seasons and episode numbers either way), booleans as words, anything else as empty text.
inline QString displayText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        const auto whole = static_cast<qint64>(number);
        return double(whole) == number ? QString::number(whole) : QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}
