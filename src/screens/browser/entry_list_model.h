#pragma once

#include "services/channel_catalog.h"
#include "services/channel_entry.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The rows of one list or grid of the browser: positions into a catalogue (shared, not
// copied), optionally as series groups (name and number of episodes per row) or with a watch
// progress per row. Delegates are created only for rows in view, so a list of any length costs
// what is visible.
class EntryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        LogoRole,
        CategoryRole,
        UrlRole,
        FavoriteRole,
        EpisodeCountRole,
        EpisodeNumberRole,
        SeasonRole,
        ProgressRole,
        ContentTypeRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_rows.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(SharedCatalog source, QList<qsizetype> rows);
    // The same as show(), but the rows a view already holds take their new entries instead of
    // being dropped and made again as after a reset; rows beyond the new count go, new ones
    // come at the end. For a list refiltered at every keystroke.
    void showInPlace(SharedCatalog source, QList<qsizetype> rows);
    void showAll(const ChannelList &entries);
    void showGroups(SharedCatalog source, QList<qsizetype> firstEpisodes, QStringList names,
                    QList<int> counts);
    void showWithProgress(const ChannelList &entries, QList<double> progress);
    void clear();
    // Stars follow the favourites without rebuilding the rows.
    void setFavoriteUrls(const QSet<QString> &urls);

    ChannelEntry entryAt(int row) const;
    bool isGroup() const { return !m_groupNames.isEmpty(); }
    QString groupName(int row) const { return m_groupNames.value(row); }
    const SharedCatalog &source() const { return m_source; }
    const QList<qsizetype> &rows() const { return m_rows; }

signals:
    void countChanged();

private:
    void replace(SharedCatalog source, QList<qsizetype> rows, QStringList groupNames,
                 QList<int> counts, QList<double> progress);

    SharedCatalog m_source = ChannelCatalog::empty();
    QList<qsizetype> m_rows;
    QStringList m_groupNames;
    QList<int> m_episodeCounts;
    QList<double> m_progress;
    QSet<QString> m_favoriteUrls;
};
