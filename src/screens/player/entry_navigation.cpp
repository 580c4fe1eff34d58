#include "screens/player/entry_navigation.h"

#include "screens/entry_text.h"

namespace {

std::optional<QString> optionalText(const QJsonObject &entry, QLatin1String key)
{
    if (!entry.contains(key))
        return std::nullopt;
    return fieldText(entry, key);
}

} // namespace

void EntryNavigation::setChannels(const QVariant &channels)
{
    if (channels.metaType() == QMetaType::fromType<ChannelSelection>()) {
        m_channels = channels.value<ChannelSelection>();
        return;
    }
    ChannelList list;
    for (const QVariant &item : channels.toList())
        list << QJsonObject::fromVariantMap(item.toMap());
    m_channels = ChannelSelection::fromEntries(list);
}

void EntryNavigation::start(const QString &name, const QString &url,
                            const std::optional<QString> &logo)
{
    m_currentIndex = m_initialIndex;
    m_currentName = name;
    m_currentUrl = url;
    m_currentLogo = logo;
}

std::optional<ChannelEntry> EntryNavigation::playableAt(int index) const
{
    if (index < 0 || index >= m_channels.count())
        return std::nullopt;
    ChannelEntry entry = m_channels.entryAt(index);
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
    const auto urlAt = [this](int index) {
        return m_channels.textAt(index, ChannelCatalog::Field::Url);
    };
    if (m_initialIndex < m_channels.count() && urlAt(m_initialIndex) == url)
        return m_channels.entryAt(m_initialIndex);
    for (int index = 0; index < m_channels.count(); ++index) {
        if (urlAt(index) == url)
            return m_channels.entryAt(index);
    }
    return {};
}

std::optional<ChannelEntry> EntryNavigation::currentEntry() const
{
    if (m_currentIndex < 0 || m_currentIndex >= m_channels.count())
        return std::nullopt;
    return m_channels.entryAt(m_currentIndex);
}
