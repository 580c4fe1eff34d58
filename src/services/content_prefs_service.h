#pragma once

#include "services/channel_entry.h"

#include <QString>

// Sort order, content filter and the continue-watching switch.
class ContentPrefsService
{
public:
    static constexpr auto kSortOrderKey = "content_sort_order";
    static constexpr auto kContentFilterKey = "content_filter";
    static constexpr auto kContinueWatchingKey = "continue_watching_enabled";

    static QString getSortOrder();
    static void setSortOrder(const QString &value);
    static QString getContentFilter();
    static void setContentFilter(const QString &value);
    static bool getContinueWatchingEnabled();
    static void setContinueWatchingEnabled(bool value);

    // A sorted copy: "name_asc"/"name_desc" by lower-cased name, "added_desc" reversed,
    // "default"/"added_asc" unchanged, anything else ascending by name.
    static ChannelList applySort(const ChannelList &items, const QString &sortOrder);
};
