#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "player/mpv_engine.h"
#include "screens/playlist_screen_state.h"
#include "screens/tab_index_cache.h"
#include "services/api_service.h"
#include "support/test_profile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <malloc.h>

// Every redraw input of the playlist browser on generated catalogues: tab switch, category
// choice, one search keystroke (1 to 4 characters), sort change and the rows of one more
// screen of the movie grid; in a window wider than high (categories and items side by side)
// the tab switch, the category choice and the click on a live row that opens its preview on
// the one reused engine (its first round makes the engine); plus the time until the indexes are
// built and shown, the longest the event loop stalled meanwhile and the heap they take. Prints one
// JSON line.

namespace {

constexpr int kSizes[] = {50'000, 200'000};
constexpr int kRounds = 25;
// One screen of a 1280 × 720 window: 12 columns of 98-wide tiles, 4 rows.
constexpr int kTilesPerScreen = 48;
const QStringList kSortOrders{"name_asc", "added_desc", "added_asc", "default"};

struct Figures
{
    double medianMs = 0;
    double worstMs = 0;
};

Figures measure(int rounds, const std::function<void(int)> &work)
{
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work(round);
        times << static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.constLast()};
}

size_t heapInUse()
{
    malloc_trim(0);
    // Blocks of a few megabytes and more are mapped on their own and counted apart.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

ChannelSelection channelsOf(int entries)
{
    const std::optional<SharedCatalog> catalog =
        ApiService::readChannels(ChannelReplyGenerator::generate(entries), "application/json");
    if (!catalog)
        qFatal("generated reply was not accepted");
    return ChannelSelection(*catalog);
}

// The category names of the tab, largest first, so the choices include the heavy ones.
QStringList categoriesOf(PlaylistScreenState &state)
{
    CategoryListModel *model = state.categoryModel();
    QList<std::pair<int, QString>> folders;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (!model->data(index, CategoryListModel::PinnedRole).toBool())
            folders.append({-model->data(index, CategoryListModel::CountRole).toInt(),
                            model->data(index, CategoryListModel::KeyRole).toString()});
    }
    std::sort(folders.begin(), folders.end());
    QStringList names{QString::fromLatin1(PlaylistScreenState::kAll)};
    for (const auto &folder : folders)
        names << folder.second;
    return names;
}

QString json(const char *name, const Figures &figures)
{
    return QStringLiteral("\"%1\":{\"median_ms\":%2,\"worst_ms\":%3}")
        .arg(QLatin1String(name))
        .arg(figures.medianMs, 0, 'f', 3)
        .arg(figures.worstMs, 0, 'f', 3);
}

struct IndexBuild
{
    double untilShownMs = 0;
    double longestStallMs = 0;
};

// setChannels until the indexes are shown, with the event loop running meanwhile, and the
// longest the loop stalled.
IndexBuild buildIndexes(PlaylistScreenState &state, const ChannelSelection &channels)
{
    EventLoopStallProbe probe;
    QElapsedTimer build;
    build.start();
    probe.start();
    state.setChannels(channels);
    while (state.indexing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double untilShownMs = static_cast<double>(build.nsecsElapsed()) / 1e6;
    probe.stop();
    return {untilShownMs, probe.longestMs()};
}

QString runSize(int entries)
{
    const ChannelSelection channels = channelsOf(entries);
    PlaylistScreenState state;
    state.setPlaylistId(1);
    state.setContentType(QStringLiteral("live"));
    state.start();

    // The indexes of the size measured before stay cached until another catalogue is indexed;
    // dropped here, so that their release does not count against this size.
    TabIndexCache::prepare(ChannelCatalog::empty());
    const size_t before = heapInUse();
    const IndexBuild build = buildIndexes(state, channels);
    const double indexBytesPerEntry = double(heapInUse() - before) / entries;

    const QStringList tabs{"live", "movie", "series"};
    const Figures tabSwitch =
        measure(kRounds, [&](int round) { state.selectTab(tabs.at(round % tabs.size())); });

    state.selectTab(QStringLiteral("live"));
    const QStringList categories = categoriesOf(state);
    const Figures category = measure(kRounds, [&](int round) {
        state.goBackNav();
        state.chooseCategory(categories.at(round % std::min<qsizetype>(categories.size(), 6)));
    });

    state.goBackNav();
    state.setViewSize(QSizeF(1280, 720));
    const Figures sideBySideTab =
        measure(kRounds, [&](int round) { state.selectTab(tabs.at(round % tabs.size())); });
    state.selectTab(QStringLiteral("live"));
    const Figures sideBySideCategory = measure(kRounds, [&](int round) {
        state.chooseCategory(categories.at(round % std::min<qsizetype>(categories.size(), 6)));
    });
    state.chooseCategory(QString::fromLatin1(PlaylistScreenState::kAll));
    const Figures previewOpen = measure(kRounds, [&](int round) { state.clickItem(round); });
    state.setViewSize(QSizeF());

    // Keystrokes of queries taken from real names, one to four characters long.
    QStringList queries;
    for (const ChannelEntry &entry : state.getActiveTabChannels().mid(0, 400))
        if (const QString name = entry.value("name").toString();
            name.size() >= 8 && queries.size() < 8)
            queries << name.mid(2, 4);
    state.goBackNav();
    state.toggleSearch();
    QList<double> keystrokes;
    for (int round = 0; round < kRounds; ++round) {
        const QString &query = queries.at(round % queries.size());
        for (int length = 1; length <= 4; ++length) {
            QElapsedTimer timer;
            timer.start();
            state.setSearchText(query.left(length));
            keystrokes << static_cast<double>(timer.nsecsElapsed()) / 1e6;
        }
        state.setSearchText(QString());
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    const Figures search{keystrokes.at(keystrokes.size() / 2), keystrokes.constLast()};
    state.clearSearch();

    state.chooseCategory(QString::fromLatin1(PlaylistScreenState::kAll));
    const Figures sort = measure(kRounds, [&](int round) {
        state.chooseSortOrder(kSortOrders.at(round % kSortOrders.size()));
    });

    state.selectTab(QStringLiteral("movie"));
    state.chooseCategory(QString::fromLatin1(PlaylistScreenState::kAll));
    EntryListModel *grid = state.itemsModel();
    const QList<int> roles = grid->roleNames().keys();
    const Figures scroll = measure(kRounds, [&](int round) {
        const int first =
            (round * kTilesPerScreen) % std::max(1, grid->rowCount() - kTilesPerScreen);
        for (int row = first; row < first + kTilesPerScreen && row < grid->rowCount(); ++row)
            for (int role : roles)
                grid->data(grid->index(row), role);
    });

    return QStringLiteral("\"%1\":{\"index_build_ms\":%2,\"index_ui_longest_stall_ms\":%3,"
                          "\"index_bytes_per_entry\":%4,%5,%6,%7,%8,%9,%10,%11,%12}")
        .arg(entries)
        .arg(build.untilShownMs, 0, 'f', 1)
        .arg(build.longestStallMs, 0, 'f', 1)
        .arg(indexBytesPerEntry, 0, 'f', 1)
        .arg(json("tab_switch", tabSwitch), json("category_choice", category),
             json("search_keystroke", search), json("sort_change", sort),
             json("grid_scroll_screen", scroll), json("side_by_side_tab_switch", sideBySideTab),
             json("side_by_side_category_choice", sideBySideCategory),
             json("preview_open", previewOpen));
}

} // namespace

int main(int argc, char *argv[])
{
    // One arena for every thread: mallinfo2 reports only the main arena, and the indexes of
    // long lists are built on a worker.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication app(argc, argv);
    // libmpv refuses a locale with another decimal separator; the preview makes an engine.
    std::setlocale(LC_NUMERIC, "C");
    qputenv(MpvEngine::kAudioOutputVariable, "null");
    TestProfile profile;
    QStringList parts;
    for (int entries : kSizes)
        parts << runSize(entries);
    std::printf("{\"bench\":\"browser\",%s}\n", qPrintable(parts.join(',')));
    return 0;
}
