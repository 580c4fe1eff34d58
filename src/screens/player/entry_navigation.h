#pragma once

#include "screens/player/player_page_inputs.h"
#include "services/channel_entry.h"
#include "services/channel_selection.h"

#include <QString>
#include <optional>

// The sibling list the player page plays from, and which of its entries plays now: the page's
// own inputs at first, then whatever prev, next or the drawer moved to.
class EntryNavigation
{
public:
    explicit EntryNavigation(const PlayerPageInputs &inputs) : m_inputs(inputs) {}

    const ChannelSelection &channels() const { return m_inputs.channels(); }

    // The first entry: the page's inputs, at the initial position.
    void start();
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
    bool hasNext() const { return m_currentIndex < channels().count() - 1; }

private:
    const PlayerPageInputs &m_inputs;
    int m_currentIndex = 0;
    QString m_currentName;
    QString m_currentUrl;
    std::optional<QString> m_currentLogo;
};
