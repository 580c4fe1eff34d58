/*
 * Presents rows as positions into a shared catalogue, from which data() reads their texts. Group
 * names, episode counts and progress are optional lists that run parallel to the rows. Most ways
 * to fill the model end in replace(), which swaps all of this within one reset; showInPlace()
 * instead grows or shrinks the list and reports the kept rows as changed. The favourite addresses
 * are a separate set that stays through these changes.
 */
#include "screens/browser/entry_list_model.h"

#include "screens/browser/series_grouping.h"
#include "screens/entry_text.h"

#include <algorithm>
#include <numeric>

namespace {

// everyRow(3) gives 0, 1, 2, which shows a catalogue whole and in its own order.
QList<qsizetype> everyRow(qsizetype count)
{
    QList<qsizetype> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

} // namespace

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int row = index.row();
    const ChannelCatalog &catalog = *m_source;
    // The catalogue is read by position, the parallel lists by row: with m_rows holding 4, 7, 9,
    // row 1 reads entry 7 but progress value 1.
    const qsizetype position = m_rows.at(row);
    using Field = ChannelCatalog::Field;
    switch (role) {
    case NameRole:
        // at() needs a name for each row as soon as there are any names, whereas the value() calls
        // below give 0 for a row without a number.
        return isGroup() ? m_groupNames.at(row) : catalog.text(position, Field::Name);
    case LogoRole:
        return catalog.text(position, Field::Logo);
    case CategoryRole:
        return catalog.text(position, Field::Category);
    case UrlRole:
        return catalog.text(position, Field::Url);
    case FavoriteRole:
        return m_favoriteUrls.contains(catalog.text(position, Field::Url));
    case EpisodeCountRole:
        return m_episodeCounts.value(row);
    case EpisodeNumberRole: {
        // An entry without a number of its own is numbered by its row, counted from 1, so row 0
        // shows "1".
        const QString number = fieldText(catalog.entry(position), QLatin1String("episodeNum"));
        return number.isEmpty() ? QString::number(row + 1) : number;
    }
    case SeasonRole:
        return SeriesGrouping::seasonLabel(catalog.entry(position));
    case ProgressRole:
        return m_progress.value(row);
    case ContentTypeRole:
        return catalog.contentType(position);
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryListModel::roleNames() const
{
    return {{NameRole, "name"},
            {LogoRole, "logo"},
            {CategoryRole, "category"},
            {UrlRole, "url"},
            {FavoriteRole, "favorite"},
            {EpisodeCountRole, "episodeCount"},
            {EpisodeNumberRole, "episodeNumber"},
            {SeasonRole, "season"},
            {ProgressRole, "progress"},
            {ContentTypeRole, "contentType"}};
}

void EntryListModel::replace(SharedCatalog source, QList<qsizetype> rows, QStringList groupNames,
                             QList<int> counts, QList<double> progress)
{
    const int before = count();
    beginResetModel();
    // All five change together, so no group name, count or progress of the previous rows is left
    // beside the new ones.
    m_source = std::move(source);
    m_rows = std::move(rows);
    m_groupNames = std::move(groupNames);
    m_episodeCounts = std::move(counts);
    m_progress = std::move(progress);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void EntryListModel::show(SharedCatalog source, QList<qsizetype> rows)
{
    replace(std::move(source), std::move(rows), {}, {}, {});
}

void EntryListModel::showInPlace(SharedCatalog source, QList<qsizetype> rows)
{
    // The steps below leave group names, episode counts and progress alone, so a list that has
    // them goes through a full reset, which clears them.
    if (isGroup() || !m_progress.isEmpty()) {
        show(std::move(source), std::move(rows));
        return;
    }
    // From 5 rows to 3, rows 3 and 4 are removed and 0 to 2 reported as changed; from 3 to 5, rows
    // 3 and 4 are inserted and again 0 to 2 reported.
    const int before = count();
    const int after = int(rows.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        // The rows that stay still point into the old catalogue here, so views that read them
        // during the removal get matching entries.
        m_rows.resize(after);
        endRemoveRows();
    }
    if (after > before)
        beginInsertRows({}, before, after - 1);
    // Catalogue and positions are replaced together, and before endInsertRows(), because views may
    // read the new rows as soon as that is called.
    m_source = std::move(source);
    m_rows = std::move(rows);
    if (after > before)
        endInsertRows();
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (after != before)
        emit countChanged();
}

void EntryListModel::showAll(const ChannelList &entries)
{
    const qsizetype count = entries.size();
    replace(ChannelCatalog::fromEntries(entries), everyRow(count), {}, {}, {});
}

// The position given for a group supplies its logo, category and address; the name and the number
// of episodes come from the lists, which need one value per row.
void EntryListModel::showGroups(SharedCatalog source, QList<qsizetype> firstEpisodes,
                                QStringList names, QList<int> counts)
{
    replace(std::move(source), std::move(firstEpisodes), std::move(names), std::move(counts), {});
}

void EntryListModel::showWithProgress(const ChannelList &entries, QList<double> progress)
{
    const qsizetype count = entries.size();
    replace(ChannelCatalog::fromEntries(entries), everyRow(count), {}, {}, std::move(progress));
}

void EntryListModel::clear()
{
    // An empty catalogue takes the place of the old one, which is thereby released, and source()
    // still points to a catalogue.
    replace(ChannelCatalog::empty(), {}, {}, {}, {});
}

void EntryListModel::setFavoriteUrls(const QSet<QString> &urls)
{
    m_favoriteUrls = urls;
    // An empty model has no first row to report; the set is stored all the same and applies to
    // rows shown later.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {FavoriteRole});
}

ChannelEntry EntryListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_source->entry(m_rows.at(row));
}
