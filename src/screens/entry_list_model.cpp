/*
 * Presents a list of entries to QML through a table of positions, so a page can show a selection
 * or grouping of a long list without building a second one. Each item of m_rows is an index into
 * m_source, while group names, episode counts and progress are looked up by visible row. Every way
 * of filling or clearing the model ends in replace(), which swaps all five lists inside one reset,
 * so views never see rows from one list with names from another. The favourite marks are kept
 * apart and survive such a swap.
 */
#include "screens/entry_list_model.h"

#include "screens/entry_text.h"
#include "screens/series_grouping.h"

#include <numeric>

namespace {

// The positions that show a list whole and in its own order: a count of 3 gives 0, 1, 2.
QList<qsizetype> everyRow(qsizetype count)
{
    QList<qsizetype> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

} // namespace

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int row = index.row();
    // With m_rows holding 4 and 7, visible row 1 reads source entry 7. Each position must lie
    // inside m_source, because at() does no more than assert on a bad one.
    const ChannelEntry &entry = m_source.at(m_rows.at(row));
    switch (role) {
    case NameRole:
        // A group goes by its own name, so groupNames needs one item per row; its logo and other
        // fields come from the entry its row points to.
        return isGroup() ? m_groupNames.at(row) : fieldText(entry, QLatin1String("name"));
    case LogoRole:
        return fieldText(entry, QLatin1String("logo"));
    case CategoryRole:
        return fieldText(entry, QLatin1String("category"));
    case UrlRole:
        return fieldText(entry, QLatin1String("url"));
    case FavoriteRole:
        // Favourites are matched by URL alone, so entries sharing a URL are marked together.
        return m_favoriteUrls.contains(fieldText(entry, QLatin1String("url")));
    case EpisodeCountRole:
        // value() gives 0 beyond the end, so lists shown without counts can leave this list empty;
        // the progress role relies on the same.
        return m_episodeCounts.value(row);
    case EpisodeNumberRole: {
        const QString number = fieldText(entry, QLatin1String("episodeNum"));
        // An entry without a number takes its place in the shown rows, counted from 1: row 0 reads
        // "1".
        return number.isEmpty() ? QString::number(row + 1) : number;
    }
    case SeasonRole:
        return SeriesGrouping::seasonLabel(entry);
    case ProgressRole:
        return m_progress.value(row);
    case ContentTypeRole:
        return fieldText(entry, QLatin1String("contentType"));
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

void EntryListModel::replace(ChannelList source, QList<qsizetype> rows, QStringList groupNames,
                             QList<int> counts, QList<double> progress)
{
    // Taken before the swap, so that countChanged goes out only when the number of rows differs;
    // the reset alone announces new contents of equal length.
    const int before = count();
    beginResetModel();
    m_source = std::move(source);
    m_rows = std::move(rows);
    m_groupNames = std::move(groupNames);
    m_episodeCounts = std::move(counts);
    m_progress = std::move(progress);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void EntryListModel::show(ChannelList source, QList<qsizetype> rows)
{
    replace(std::move(source), std::move(rows), {}, {}, {});
}

void EntryListModel::showAll(ChannelList entries)
{
    // Read before the move, after which the size of entries can no longer be relied on.
    const qsizetype count = entries.size();
    replace(std::move(entries), everyRow(count), {}, {}, {});
}

void EntryListModel::showGroups(ChannelList source, QList<qsizetype> firstEpisodes,
                                QStringList names, QList<int> counts)
{
    replace(std::move(source), std::move(firstEpisodes), std::move(names), std::move(counts), {});
}

void EntryListModel::showWithProgress(ChannelList entries, QList<double> progress)
{
    const qsizetype count = entries.size();
    replace(std::move(entries), everyRow(count), {}, {}, std::move(progress));
}

void EntryListModel::clear()
{
    replace({}, {}, {}, {}, {});
}

void EntryListModel::setFavoriteUrls(const QSet<QString> &urls)
{
    // Stored even while the model is empty, ready for the next rows. The signal needs valid first
    // and last indexes, hence the check, and names one role so that views refresh just the mark.
    m_favoriteUrls = urls;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {FavoriteRole});
}

ChannelEntry EntryListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_source.at(m_rows.at(row));
}
