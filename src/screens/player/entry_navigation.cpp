/*
 * Tracks which entry of the sibling list is playing. start() copies the page's inputs, and later
 * moves are meant to pass through playableAt(), which checks an index without changing anything,
 * and then moveTo(), which stores index, name, address and logo together and checks nothing
 * itself.
 */
#include "screens/player/entry_navigation.h"

#include "screens/entry_text.h"

namespace {

// Keeps an absent key (nullopt) apart from a key that is present with empty text.
std::optional<QString> optionalText(const QJsonObject &entry, QLatin1String key)
{
    if (!entry.contains(key))
        return std::nullopt;
    return fieldText(entry, key);
}

} // namespace

void EntryNavigation::start()
{
    m_currentIndex = m_inputs.initialIndex();
    m_currentName = m_inputs.name();
    m_currentUrl = m_inputs.url();
    m_currentLogo = m_inputs.logo();
}

std::optional<ChannelEntry> EntryNavigation::playableAt(int index) const
{
    if (index < 0 || index >= channels().count())
        return std::nullopt;
    ChannelEntry entry = channels().entryAt(index);
    if (fieldText(entry, QLatin1String("url")).isEmpty())
        return std::nullopt;
    return entry;
}

void EntryNavigation::moveTo(int index, const ChannelEntry &entry)
{
    m_currentIndex = index;
    m_currentName = fieldText(entry, QLatin1String("name"));
    m_currentUrl = fieldText(entry, QLatin1String("url"));
    m_currentLogo = optionalText(entry, QLatin1String("logo"));
}

ChannelEntry EntryNavigation::entryWithUrl(const QString &url) const
{
    const ChannelSelection &list = channels();
    const auto urlAt = [&list](int index) {
        return list.textAt(index, ChannelCatalog::Field::Url);
    };
    const int initialIndex = m_inputs.initialIndex();
    // The initial position goes first because addresses may repeat: with the same one at 2 and 5
    // and an initial index of 5, entry 5 is returned, not 2.
    if (initialIndex < list.count() && urlAt(initialIndex) == url)
        return list.entryAt(initialIndex);
    for (int index = 0; index < list.count(); ++index) {
        if (urlAt(index) == url)
            return list.entryAt(index);
    }
    return {};
}

std::optional<ChannelEntry> EntryNavigation::currentEntry() const
{
    // The index comes from the inputs unchecked and may lie outside the list.
    if (m_currentIndex < 0 || m_currentIndex >= channels().count())
        return std::nullopt;
    return channels().entryAt(m_currentIndex);
}
