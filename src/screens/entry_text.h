#pragma once

#include "services/channel_entry.h"

#include <QJsonValue>
#include <QString>

// Entry fields as the screens show them: strings as they are, numbers in decimal (the service
// sends ids, seasons and episode numbers either way), anything else as empty text.
inline QString textOf(const QJsonValue &value)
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

inline QString fieldText(const ChannelEntry &entry, QLatin1String key)
{
    return textOf(entry.value(key));
}
