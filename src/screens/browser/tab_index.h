#pragma once

#include "services/channel_catalog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <vector>

// The order in which a tab lists its entries, as chosen by the sort order.
enum class SortView
{
    Provider,
    ProviderReversed,
    NameAscending,
    NameDescending
};

// The sort order's view: "name_desc" descending by lower-cased name, "added_desc" the
// provider's order reversed, "default"/"added_asc" the provider's order, anything else
// ascending by lower-cased name.
SortView sortViewOf(const QString &sortOrder);

// Everything the browser shows for one tab, prepared once per channel list so that a tab
// switch, a category, a sort change or a search keystroke never rescans or re-sorts the
// entries: both sort permutations, the categories in each view's order with their counts,
// the lower-cased names in one searchable text and, on the series tab, each episode's series.
// Positions handed out are positions in `source()`.
class TabIndex
{
public:
    struct Category
    {
        QString name;
        qsizetype count = 0;
    };

    // A grouping of episode rows into series: per series its first episode, its name and
    // its number of episodes, in the order of the first episodes.
    struct SeriesGroups
    {
        QList<qsizetype> firstEpisodes;
        QStringList names;
        QList<int> counts;
    };

    // The key of the folder of entries without a category: a real category named "General"
    // stays a folder of its own.
    static constexpr auto kUncategorized = "__GENERAL__";

    // The category an entry is listed under: its "category", or kUncategorized when it has none.
    static QString categoryOf(const ChannelCatalog &catalog, qsizetype position);
    // What a category's folder is called: its name, or "General" in the interface language.
    static QString categoryLabel(const QString &category);

    TabIndex();
    // `members` are the positions of the tab's entries in `source`, in the source's order.
    TabIndex(SharedCatalog source, const QList<qsizetype> &members, bool groupsSeries);

    const SharedCatalog &source() const { return m_source; }
    qsizetype size() const { return static_cast<qsizetype>(m_members.size()); }

    QList<qsizetype> entries(SortView view) const;
    const QList<Category> &categories(SortView view) const;
    qsizetype countIn(const QString &category) const;
    bool hasCategory(const QString &category) const { return m_categoryIds.contains(category); }
    QList<qsizetype> entriesIn(const QString &category, SortView view) const;
    // Entries whose lower-cased name contains `lowerQuery`, in the view's order. A query that
    // extends the previous one only re-checks the previous matches.
    QList<qsizetype> search(const QString &lowerQuery, SortView view) const;

    // Whether some of the positions have no stream address (a list of server-side series).
    bool anyWithoutUrl(const QList<qsizetype> &positions) const;
    // Groups episode positions into series by name, as groupEpisodesIntoSeries does.
    SeriesGroups groupSeries(const QList<qsizetype> &positions) const;
    // The positions of one series' episodes among `positions`, in their order.
    QList<qsizetype> episodesOf(const QList<qsizetype> &positions, qsizetype firstEpisode) const;

private:
    using Locals = std::vector<int>;

    void indexEntries(bool groupsSeries);
    int categoryIdOf(const QString &category);
    int seriesIdOf(const QString &series, QHash<QString, int> &ids);
    QStringView lowerNameAt(int local) const;
    void sortByName();
    void indexCategoryViews();
    QList<qsizetype> toSource(const Locals &locals, bool reversed) const;
    Locals scanAll(QStringView query) const;
    Locals narrow(const Locals &candidates, QStringView query) const;
    QList<Category> categoriesInOrder(const Locals &order, bool reversed) const;
    qsizetype localOf(qsizetype sourcePosition) const;

    SharedCatalog m_source;
    Locals m_members;       // source position of each tab-local position
    Locals m_localOfSource; // tab-local position of each source position, -1 for other tabs
    Locals m_nameOrder;     // tab-local positions ascending by lower-cased name
    QString m_names;        // lower-cased names, one after another
    Locals m_nameStarts;    // where each local position's name starts in m_names; one extra end
    std::vector<bool> m_withoutUrl;

    QHash<QString, int> m_categoryIds;
    QList<Category> m_categoryTotals;      // by id
    Locals m_categoryOf;                   // category id per local position
    std::vector<Locals> m_categoryMembers; // per id, local positions in the provider's order
    std::vector<Locals> m_categoryByName;  // per id, local positions ascending by name
    std::array<QList<Category>, 4> m_categoryViews;

    Locals m_seriesOf; // series id per local position (series tab only)
    QStringList m_seriesNames;

    mutable QString m_lastQuery;
    mutable Locals m_lastMatches;
};
