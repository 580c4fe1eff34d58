/*
 * Turns values handed over by QML into C++ entries. A ready ChannelList is returned as it is;
 * anything else is unwrapped from its QJSValue, if it has one, and converted item by item through
 * toEntry().
 */
#include "screens/entry_values.h"

#include <QJSValue>

namespace EntryValues {

namespace {

QVariant plain(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                               : value;
}

} // namespace

ChannelList toChannelList(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ChannelList>())
        return value.value<ChannelList>();
    ChannelList entries;
    const QVariantList items = plain(value).toList();
    entries.reserve(items.size());
    // Items that are no entry are skipped, so the result can be shorter than the input and later
    // positions move up.
    for (const QVariant &item : items)
        if (std::optional<ChannelEntry> entry = toEntry(item))
            entries << *entry;
    return entries;
}

std::optional<ChannelEntry> toEntry(const QVariant &value)
{
    const QVariant item = plain(value);
    if (item.metaType() == QMetaType::fromType<QJsonObject>())
        return item.toJsonObject();
    // An empty map counts as no entry, whereas an empty QJsonObject is accepted above.
    if (item.canConvert<QVariantMap>() && !item.toMap().isEmpty())
        return QJsonObject::fromVariantMap(item.toMap());
    return std::nullopt;
}

} // namespace EntryValues
