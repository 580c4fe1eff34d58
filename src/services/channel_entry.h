#pragma once

#include <QJsonObject>
#include <QList>

// One playlist item as the service delivers it. Receivers keep the fields they do not read;
// QJsonObject is implicitly shared, so copies are cheap and never change the original.
using ChannelEntry = QJsonObject;
using ChannelList = QList<ChannelEntry>;
