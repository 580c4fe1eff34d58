/*
 * Builds lookup tables for one tab of a channel catalogue, so that listings, categories, searches
 * and series groups are answered without reading the catalogue again. Inside, entries go by their
 * local position, 0 to size() - 1; the public methods take and return source positions. The
 * constructor fills the tables in a fixed order: sortByName needs the names stored by
 * indexEntries, and indexCategoryViews needs the results of both. Afterwards only search changes
 * the object, to remember its last query and matches.
 */
#include "screens/browser/tab_index.h"

#include "screens/browser/series_grouping.h"

#include <QCoreApplication>
#include <algorithm>
#include <numeric>

namespace {

// Separates the names in the search text; a match across it is rejected by position.
constexpr QChar kNameSeparator = u'\n';

// The enumerator's value is the index into m_categoryViews, which has four slots, so a new
// SortView needs a larger array and its own line in indexCategoryViews.
int viewSlot(SortView view)
{
    return static_cast<int>(view);
}

// Entries are stored in two orders only, the provider's and ascending by name; isByName picks one
// and isReversed the direction. NameDescending thus reads the name order from its end, which also
// reverses entries with equal names.
bool isReversed(SortView view)
{
    return view == SortView::ProviderReversed || view == SortView::NameDescending;
}

bool isByName(SortView view)
{
    return view == SortView::NameAscending || view == SortView::NameDescending;
}

} // namespace

SortView sortViewOf(const QString &sortOrder)
{
    if (sortOrder == QLatin1String("name_desc"))
        return SortView::NameDescending;
    if (sortOrder == QLatin1String("added_desc"))
        return SortView::ProviderReversed;
    if (sortOrder == QLatin1String("default") || sortOrder == QLatin1String("added_asc"))
        return SortView::Provider;
    return SortView::NameAscending;
}

QString TabIndex::categoryOf(const ChannelCatalog &catalog, qsizetype position)
{
    const QString category = catalog.text(position, ChannelCatalog::Field::Category);
    return category.isEmpty() ? QString::fromLatin1(kUncategorized) : category;
}

QString TabIndex::categoryLabel(const QString &category)
{
    if (category == QLatin1String(kUncategorized))
        return QCoreApplication::translate("TabIndex", "General",
                                           "folder of entries without a category");
    return category;
}

TabIndex::TabIndex() : m_source(ChannelCatalog::empty()) {}

// m_source is declared first and so initialised first, which lets its size be read after `source`
// has been moved from. With members 2 and 5 of a catalogue of 6, m_localOfSource becomes -1, -1,
// 0, -1, -1, 1.
TabIndex::TabIndex(SharedCatalog source, const QList<qsizetype> &members, bool groupsSeries)
    : m_source(std::move(source)), m_members(members.cbegin(), members.cend()),
      m_localOfSource(size_t(m_source->size()), -1)
{
    for (int local = 0; local < int(m_members.size()); ++local)
        m_localOfSource[m_members[local]] = local;
    indexEntries(groupsSeries);
    sortByName();
    indexCategoryViews();
}

// One visit per entry reads every field the indexes need: on long lists each visit costs a
// trip to memory, more than the work done with the fields.
void TabIndex::indexEntries(bool groupsSeries)
{
    const size_t count = m_members.size();
    m_nameStarts.reserve(count + 1);
    m_withoutUrl.resize(count);
    m_categoryOf.resize(count);
    if (groupsSeries)
        m_seriesOf.resize(count);
    QHash<QString, int> seriesIds;
    const ChannelCatalog &catalog = *m_source;
    for (size_t local = 0; local < count; ++local) {
        const qsizetype position = m_members[local];
        const QString name = catalog.text(position, ChannelCatalog::Field::Name);
        if (groupsSeries)
            m_seriesOf[local] = seriesIdOf(SeriesGrouping::seriesNameOf(name), seriesIds);
        // The start is the length of the text before the name is appended. "News" and "Sport" give
        // the starts 0 and 5, and the push after the loop adds the end, 11.
        m_nameStarts.push_back(int(m_names.size()));
        m_names.append(name.toLower()).append(kNameSeparator);
        m_withoutUrl[local] = !catalog.hasUrl(position);
        // categoryIdOf also counts the entry, so it must run once per entry; it has already grown
        // m_categoryMembers when a new id is used as index below.
        const int category = categoryIdOf(categoryOf(catalog, position));
        m_categoryOf[local] = category;
        m_categoryMembers[category].push_back(int(local));
    }
    m_nameStarts.push_back(int(m_names.size()));
}

int TabIndex::categoryIdOf(const QString &category)
{
    auto id = m_categoryIds.constFind(category);
    if (id == m_categoryIds.constEnd()) {
        // Ids count up from 0, so the list's length before the append is the new id. Totals and
        // members grow together to stay indexable by it.
        id = m_categoryIds.insert(category, int(m_categoryTotals.size()));
        m_categoryTotals << Category{category, 0};
        m_categoryMembers.emplace_back();
    }
    ++m_categoryTotals[*id].count;
    return *id;
}

int TabIndex::seriesIdOf(const QString &series, QHash<QString, int> &ids)
{
    auto id = ids.constFind(series);
    if (id == ids.constEnd()) {
        id = ids.insert(series, int(m_seriesNames.size()));
        m_seriesNames << series;
    }
    return *id;
}

QStringView TabIndex::lowerNameAt(int local) const
{
    // The distance to the next start includes the separator, hence the extra - 1: starts 0 and 5
    // give a view of 4 characters.
    return QStringView(m_names).sliced(m_nameStarts[local],
                                       m_nameStarts[local + 1] - m_nameStarts[local] - 1);
}

// Sorting by the lower-cased names, compared by character code, as the sort order defines it;
// ties keep the provider's order. The first four characters, packed into one number, decide
// most comparisons without reading the names themselves.
void TabIndex::sortByName()
{
    struct Key
    {
        quint64 head;
        int local;
    };
    std::vector<Key> keys(m_members.size());
    for (int local = 0; local < int(keys.size()); ++local) {
        const QStringView name = lowerNameAt(local);
        quint64 head = 0;
        // The first character takes the highest 16 bits, so comparing two numbers compares the
        // characters in turn. Missing characters count as zero: "ab" gives 0x0061006200000000 and
        // sorts before "abc".
        for (qsizetype i = 0; i < 4; ++i)
            head = (head << 16) | (i < name.size() ? name[i].unicode() : 0);
        keys[local] = {head, local};
    }
    std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        if (a.head != b.head)
            return a.head < b.head;
        return lowerNameAt(a.local).compare(lowerNameAt(b.local)) < 0;
    });
    m_nameOrder.resize(keys.size());
    std::transform(keys.cbegin(), keys.cend(), m_nameOrder.begin(),
                   [](const Key &key) { return key.local; });
}

void TabIndex::indexCategoryViews()
{
    // Appending entries to their categories in name order leaves each category sorted by name
    // without a sort of its own.
    m_categoryByName.resize(m_categoryMembers.size());
    for (int local : m_nameOrder)
        m_categoryByName[m_categoryOf[local]].push_back(local);

    Locals provider(m_members.size());
    std::iota(provider.begin(), provider.end(), 0);
    m_categoryViews[viewSlot(SortView::Provider)] = categoriesInOrder(provider, false);
    m_categoryViews[viewSlot(SortView::ProviderReversed)] = categoriesInOrder(provider, true);
    m_categoryViews[viewSlot(SortView::NameAscending)] = categoriesInOrder(m_nameOrder, false);
    m_categoryViews[viewSlot(SortView::NameDescending)] = categoriesInOrder(m_nameOrder, true);
}

// Categories in order of first occurrence when the entries are listed in `order`.
QList<TabIndex::Category> TabIndex::categoriesInOrder(const Locals &order, bool reversed) const
{
    // Reading the entries backwards is not the same as reversing the categories: entries in
    // categories A, B, A give A, B in both directions.
    QList<Category> result;
    std::vector<bool> seen(m_categoryTotals.size());
    auto visit = [&](int local) {
        const int id = m_categoryOf[local];
        if (!seen[id]) {
            seen[id] = true;
            result << m_categoryTotals.at(id);
        }
    };
    if (reversed)
        std::for_each(order.crbegin(), order.crend(), visit);
    else
        std::for_each(order.cbegin(), order.cend(), visit);
    return result;
}

QList<qsizetype> TabIndex::toSource(const Locals &locals, bool reversed) const
{
    QList<qsizetype> positions;
    positions.reserve(static_cast<qsizetype>(locals.size()));
    if (reversed) {
        for (auto it = locals.crbegin(); it != locals.crend(); ++it)
            positions << m_members[*it];
    } else {
        for (int local : locals)
            positions << m_members[local];
    }
    return positions;
}

QList<qsizetype> TabIndex::entries(SortView view) const
{
    if (isByName(view))
        return toSource(m_nameOrder, isReversed(view));
    QList<qsizetype> positions(m_members.cbegin(), m_members.cend());
    if (isReversed(view))
        std::reverse(positions.begin(), positions.end());
    return positions;
}

const QList<TabIndex::Category> &TabIndex::categories(SortView view) const
{
    return m_categoryViews[viewSlot(view)];
}

qsizetype TabIndex::countIn(const QString &category) const
{
    const auto id = m_categoryIds.constFind(category);
    return id == m_categoryIds.constEnd() ? 0 : m_categoryTotals.at(*id).count;
}

QList<qsizetype> TabIndex::entriesIn(const QString &category, SortView view) const
{
    const auto id = m_categoryIds.constFind(category);
    if (id == m_categoryIds.constEnd())
        return {};
    return toSource(isByName(view) ? m_categoryByName[*id] : m_categoryMembers[*id],
                    isReversed(view));
}

// Hits come in ascending position, so `local` only moves forward and the matches end up in the
// provider's order. The query must not be empty: an empty one is found even at the end of the
// text, past the last name. search() handles that case first.
TabIndex::Locals TabIndex::scanAll(QStringView query) const
{
    Locals matches;
    const QStringView names(m_names);
    size_t local = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = names.indexOf(query, from);
        if (found < 0)
            break;
        while (m_nameStarts[local + 1] <= found)
            ++local;
        // A hit counts only if it ends before the separator. With starts 0 and 5, "s" in "news" is
        // found at 3, and 3 + 1 < 5 accepts it. The jump to 5 then keeps a name with several hits
        // from being listed twice.
        if (found + query.size() < m_nameStarts[local + 1]) {
            matches.push_back(int(local));
            from = m_nameStarts[local + 1];
        } else {
            from = found + 1; // the match ran into the next name
        }
    }
    return matches;
}

TabIndex::Locals TabIndex::narrow(const Locals &candidates, QStringView query) const
{
    Locals matches;
    for (int local : candidates) {
        if (lowerNameAt(local).contains(query))
            matches.push_back(local);
    }
    return matches;
}

QList<qsizetype> TabIndex::search(const QString &lowerQuery, SortView view) const
{
    if (lowerQuery.isEmpty()) {
        m_lastQuery.clear();
        return entries(view);
    }
    // A name containing "new" also contains "ne", so the earlier matches hold every possible
    // result. They are kept in the provider's order whatever the view, so another view can reuse
    // them. As this const method writes to members, one index must not be searched from two
    // threads at once.
    const bool extendsLast = !m_lastQuery.isEmpty() && lowerQuery.startsWith(m_lastQuery);
    m_lastMatches = extendsLast ? narrow(m_lastMatches, lowerQuery) : scanAll(lowerQuery);
    m_lastQuery = lowerQuery;
    if (!isByName(view))
        return toSource(m_lastMatches, isReversed(view));
    // Marking the matches and walking the ready name order sorts them without comparing a name.
    std::vector<bool> matched(m_members.size());
    for (int local : m_lastMatches)
        matched[local] = true;
    Locals ordered;
    ordered.reserve(m_lastMatches.size());
    for (int local : m_nameOrder)
        if (matched[local])
            ordered.push_back(local);
    return toSource(ordered, isReversed(view));
}

// Callers use the result as an index without testing for -1, so they must be given positions of
// this tab only.
qsizetype TabIndex::localOf(qsizetype sourcePosition) const
{
    return m_localOfSource[sourcePosition];
}

bool TabIndex::anyWithoutUrl(const QList<qsizetype> &positions) const
{
    return std::any_of(positions.cbegin(), positions.cend(),
                       [&](qsizetype position) { return m_withoutUrl[localOf(position)]; });
}

TabIndex::SeriesGroups TabIndex::groupSeries(const QList<qsizetype> &positions) const
{
    SeriesGroups groups;
    // Maps the tab-wide series ids to places in this result, -1 meaning not met yet: series 4, 7,
    // 4 get slots 0, 1, 0 and the counts 2 and 1. The index must have been built with
    // groupsSeries, as m_seriesOf is empty otherwise.
    std::vector<int> slotOf(m_seriesNames.size(), -1);
    for (qsizetype position : positions) {
        const int series = m_seriesOf[localOf(position)];
        int &slot = slotOf[series];
        if (slot < 0) {
            slot = int(groups.firstEpisodes.size());
            groups.firstEpisodes << position;
            groups.names << m_seriesNames.at(series);
            groups.counts << 0;
        }
        ++groups.counts[slot];
    }
    return groups;
}

QList<qsizetype> TabIndex::episodesOf(const QList<qsizetype> &positions,
                                      qsizetype firstEpisode) const
{
    const int series = m_seriesOf[localOf(firstEpisode)];
    QList<qsizetype> episodes;
    for (qsizetype position : positions)
        if (m_seriesOf[localOf(position)] == series)
            episodes << position;
    return episodes;
}
