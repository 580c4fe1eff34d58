#pragma once

#include "services/channel_entry.h"

#include <QJsonValue>
#include <QString>

// Entry fields as the screens show them.
inline QString textOf(const QJsonValue &value)
{
    return displayText(value);
}

inline QString fieldText(const ChannelEntry &entry, QLatin1String key)
{
    return textOf(entry.value(key));
}
