#pragma once

#include "services/channel_entry.h"

#include <QVariant>
#include <optional>

// Entries as they arrive through QML properties: as the C++ list the dashboard hands over, or
// as JavaScript arrays and objects.
namespace EntryValues {

ChannelList toChannelList(const QVariant &value);
std::optional<ChannelEntry> toEntry(const QVariant &value);

} // namespace EntryValues
