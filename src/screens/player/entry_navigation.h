#pragma once

#include "services/channel_entry.h"
#include "services/channel_selection.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <optional>

// The sibling list the player page plays from, and which of its entries plays now: the page's
// own inputs at first, then whatever prev, next or the drawer moved to.
class EntryNavigation
{
public:
    // The browser hands over positions in its catalogue; a page opened from script may give a
    // list of entries.
    void setChannels(const QVariant &channels);
    const ChannelSelection &channels() const { return m_channels; }
    void setInitialIndex(int index) { m_initialIndex = std::max(index, 0); }
    int initialIndex() const { return m_initialIndex; }

    // The first entry: the page's inputs, at the initial position.
    void start(const QString &name, const QString &url, const std::optional<QString> &logo);
    // The entry at `index`, when there is one with an address to play.
    std::optional<ChannelEntry> playableAt(int index) const;
    // Makes `entry`, found at `index`, the current one.
    void moveTo(int index, const ChannelEntry &entry);
    // The entry of the list that `url` opens: the chosen one, or the first with it.
    ChannelEntry entryWithUrl(const QString &url) const;
    // The current entry as the list holds it; nothing when the page plays an address of its own.
    std::optional<ChannelEntry> currentEntry() const;

    int currentIndex() const { return m_currentIndex; }
    QString currentName() const { return m_currentName; }
    QString currentUrl() const { return m_currentUrl; }
    const std::optional<QString> &currentLogo() const { return m_currentLogo; }
    bool hasPrev() const { return m_currentIndex > 0; }
    bool hasNext() const { return m_currentIndex < m_channels.count() - 1; }

private:
    ChannelSelection m_channels;
    int m_initialIndex = 0;
    int m_currentIndex = 0;
    QString m_currentName;
    QString m_currentUrl;
    std::optional<QString> m_currentLogo;
};
