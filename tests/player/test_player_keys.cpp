#include "screens/player/header_focus.h"
#include "screens/player/player_key_map.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(PlayerKeyMap::Context)
Q_DECLARE_METATYPE(HeaderFocus::Offer)

namespace {

using Action = PlayerKeyMap::Action;
using Context = PlayerKeyMap::Context;

// The contexts of the binding, by what the user sees.
const Context kMovie{false, false, false, false};
const Context kLive{false, false, true, false};
const Context kLiveHeaderFocused{false, false, true, true};
const Context kMovieHeaderFocused{false, false, false, true};
const Context kDrawer{true, false, true, false};
const Context kDrawerOnMovie{true, false, false, false};
const Context kDrawerSearching{true, true, true, false};

} // namespace

// The player's whole key binding as one table, and the walk over the top bar's buttons.
class TestPlayerKeys : public QObject
{
    Q_OBJECT

private slots:
    void mapsKeys_data();
    void mapsKeys();
    void offersTheButtonsTheBarShows_data();
    void offersTheButtonsTheBarShows();
    void walksTheTopBar_data();
    void walksTheTopBar();
    void aChangedBarDropsTheFocus();
};

void TestPlayerKeys::mapsKeys_data()
{
    QTest::addColumn<Context>("context");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("handled");

    struct Row
    {
        const char *name;
        Context context;
        int key;
        Action action;
        // Whether the page keeps the key, as the binding's table says; an ignored key goes on
        // to the focused element. The page presses a focused top-bar button itself (the
        // buttons take no focus), so that key is kept too.
        bool handled;
    };
    const Row rows[] = {
        // Drawer open.
        {"drawer: menu closes", kDrawer, Qt::Key_Menu, Action::closeDrawer, true},
        {"drawer: Escape closes", kDrawer, Qt::Key_Escape, Action::closeDrawer, true},
        {"drawer: up", kDrawer, Qt::Key_Up, Action::drawerUp, true},
        {"drawer: channel up", kDrawer, Qt::Key_ChannelUp, Action::drawerUp, true},
        {"drawer: down", kDrawer, Qt::Key_Down, Action::drawerDown, true},
        {"drawer: channel down", kDrawer, Qt::Key_ChannelDown, Action::drawerDown, true},
        {"drawer: Select", kDrawer, Qt::Key_Select, Action::activateDrawerSelection, true},
        {"drawer: Enter", kDrawer, Qt::Key_Enter, Action::activateDrawerSelection, true},
        {"drawer: Return", kDrawer, Qt::Key_Return, Action::activateDrawerSelection, true},
        {"drawer: Space", kDrawer, Qt::Key_Space, Action::activateDrawerSelection, true},
        {"drawer: right goes on", kDrawer, Qt::Key_Right, Action::ignore, false},
        {"drawer: left on a movie goes on", kDrawerOnMovie, Qt::Key_Left, Action::ignore, false},
        {"drawer: play/pause goes on", kDrawer, Qt::Key_MediaTogglePlayPause, Action::ignore,
         false},
        {"drawer: next track goes on", kDrawer, Qt::Key_MediaNext, Action::ignore, false},
        {"drawer: F11 goes on", kDrawer, Qt::Key_F11, Action::ignore, false},
        {"drawer: letter goes on", kDrawer, Qt::Key_A, Action::ignore, false},
        // Drawer open with its search field: only the closing keys are the drawer's.
        {"search: Escape closes", kDrawerSearching, Qt::Key_Escape, Action::closeDrawer, true},
        {"search: menu closes", kDrawerSearching, Qt::Key_Menu, Action::closeDrawer, true},
        {"search: up goes to the field", kDrawerSearching, Qt::Key_Up, Action::ignore, false},
        {"search: down goes to the field", kDrawerSearching, Qt::Key_Down, Action::ignore, false},
        {"search: Enter goes to the field", kDrawerSearching, Qt::Key_Return, Action::ignore,
         false},
        {"search: Space goes to the field", kDrawerSearching, Qt::Key_Space, Action::ignore, false},
        {"search: letter goes to the field", kDrawerSearching, Qt::Key_B, Action::ignore, false},
        // Page, channel keys: Up is the next entry.
        {"up: next", kLive, Qt::Key_Up, Action::nextEntry, true},
        {"channel up: next", kLive, Qt::Key_ChannelUp, Action::nextEntry, true},
        {"next track: next", kMovie, Qt::Key_MediaNext, Action::nextEntry, true},
        {"up with the bar focused: next", kLiveHeaderFocused, Qt::Key_Up, Action::nextEntry, true},
        {"down: previous", kLive, Qt::Key_Down, Action::previousEntry, true},
        {"channel down: previous", kLive, Qt::Key_ChannelDown, Action::previousEntry, true},
        {"previous track: previous", kMovie, Qt::Key_MediaPrevious, Action::previousEntry, true},
        // Page, seeking keys.
        {"right on a movie", kMovie, Qt::Key_Right, Action::seekForward, true},
        {"fast forward on a movie", kMovie, Qt::Key_AudioForward, Action::seekForward, true},
        {"left on a movie", kMovie, Qt::Key_Left, Action::seekBackward, true},
        {"rewind on a movie", kMovie, Qt::Key_AudioRewind, Action::seekBackward, true},
        {"right on live walks the bar", kLive, Qt::Key_Right, Action::headerFocusForward, true},
        {"left on live walks the bar", kLive, Qt::Key_Left, Action::headerFocusBackward, true},
        {"right on live, bar focused", kLiveHeaderFocused, Qt::Key_Right,
         Action::headerFocusForward, true},
        {"fast forward on live goes on", kLive, Qt::Key_AudioForward, Action::ignore, false},
        {"rewind on live goes on", kLive, Qt::Key_AudioRewind, Action::ignore, false},
        // Page, confirm and playback keys.
        {"space", kLive, Qt::Key_Space, Action::togglePause, true},
        {"Return", kMovie, Qt::Key_Return, Action::togglePause, true},
        {"Enter", kMovie, Qt::Key_Enter, Action::togglePause, true},
        {"Select", kLive, Qt::Key_Select, Action::togglePause, true},
        {"play/pause", kLive, Qt::Key_MediaTogglePlayPause, Action::togglePause, true},
        {"play", kMovie, Qt::Key_MediaPlay, Action::play, true},
        {"pause", kMovie, Qt::Key_MediaPause, Action::pause, true},
        {"Return with the bar focused presses the button", kLiveHeaderFocused, Qt::Key_Return,
         Action::activateHeaderButton, true},
        {"Space with the bar focused presses the button", kLiveHeaderFocused, Qt::Key_Space,
         Action::activateHeaderButton, true},
        {"Select on a movie with the bar focused", kMovieHeaderFocused, Qt::Key_Select,
         Action::activateHeaderButton, true},
        {"play/pause with the bar focused does nothing", kLiveHeaderFocused,
         Qt::Key_MediaTogglePlayPause, Action::ignore, false},
        {"pause with the bar focused does nothing", kLiveHeaderFocused, Qt::Key_MediaPause,
         Action::ignore, false},
        // Page, other keys.
        {"menu opens the drawer", kLive, Qt::Key_Menu, Action::toggleDrawer, true},
        {"menu on a movie", kMovie, Qt::Key_Menu, Action::toggleDrawer, true},
        {"Escape goes on to leave the page", kLive, Qt::Key_Escape, Action::ignore, false},
        {"F11", kMovie, Qt::Key_F11, Action::toggleFullScreen, true},
        {"other key", kMovie, Qt::Key_A, Action::ignore, false},
    };
    for (const Row &row : rows) {
        QTest::newRow(row.name) << row.context << row.key << false << row.action << row.handled;
        // Holding a key acts once: its repeats are ignored everywhere and go on.
        QTest::addRow("%s, held", row.name)
            << row.context << row.key << true << Action::ignore << false;
    }
}

void TestPlayerKeys::mapsKeys()
{
    QFETCH(Context, context);
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(Action, action);
    QFETCH(bool, handled);
    const Action mapped = PlayerKeyMap::actionFor(context, key, autoRepeat);
    QCOMPARE(mapped, action);
    QCOMPARE(PlayerKeyMap::isHandled(mapped), handled);
}

void TestPlayerKeys::offersTheButtonsTheBarShows_data()
{
    using B = HeaderFocus::Button;
    QTest::addColumn<HeaderFocus::Offer>("offer");
    QTest::addColumn<QList<HeaderFocus::Button>>("buttons");
    // Offer: live, has channels, audio choice, subtitles.
    QTest::newRow("movie alone") << HeaderFocus::Offer{false, false, false, false}
                                 << QList<B>{B::Fit, B::Diagnostics};
    QTest::newRow("movie with subtitles and siblings")
        << HeaderFocus::Offer{false, true, false, true}
        << QList<B>{B::ChannelList, B::Subtitles, B::Fit, B::Diagnostics};
    QTest::newRow("live with channels")
        << HeaderFocus::Offer{true, true, false, false}
        << QList<B>{B::Guide, B::ChannelList, B::Subtitles, B::Fit, B::Diagnostics};
    QTest::newRow("live with two audio tracks")
        << HeaderFocus::Offer{true, true, true, false}
        << QList<B>{B::Guide, B::ChannelList, B::AudioTrack, B::Subtitles, B::Fit, B::Diagnostics};
    QTest::newRow("live without channels")
        << HeaderFocus::Offer{true, false, false, false}
        << QList<B>{B::Guide, B::Subtitles, B::Fit, B::Diagnostics};
}

void TestPlayerKeys::offersTheButtonsTheBarShows()
{
    QFETCH(HeaderFocus::Offer, offer);
    QTEST(HeaderFocus::buttonsFor(offer), "buttons");
}

void TestPlayerKeys::walksTheTopBar_data()
{
    using B = HeaderFocus::Button;
    QTest::addColumn<HeaderFocus::Offer>("offer");
    QTest::addColumn<QString>("keys"); // R: Arrow Right, L: Arrow Left, X: focus left
    QTest::addColumn<QList<int>>("focused");

    const HeaderFocus::Offer fiveButtons{true, true, false, false};
    QTest::newRow("first left focuses the last, right wraps to the first")
        << fiveButtons << "LR" << QList<int>{B::Diagnostics, B::Guide};
    QTest::newRow("right walks in order")
        << fiveButtons << "RRRRR"
        << QList<int>{B::Guide, B::ChannelList, B::Subtitles, B::Fit, B::Diagnostics};
    QTest::newRow("left wraps backwards")
        << fiveButtons << "RLL" << QList<int>{B::Guide, B::Diagnostics, B::Fit};
    QTest::newRow("after leaving, right starts again at the first")
        << fiveButtons << "RRXR" << QList<int>{B::Guide, B::ChannelList, -1, B::Guide};
    QTest::newRow("four buttons without channels")
        << HeaderFocus::Offer{true, false, false, false} << "RRRRR"
        << QList<int>{B::Guide, B::Subtitles, B::Fit, B::Diagnostics, B::Guide};
}

void TestPlayerKeys::walksTheTopBar()
{
    QFETCH(HeaderFocus::Offer, offer);
    QFETCH(QString, keys);
    QFETCH(QList<int>, focused);
    HeaderFocus focus;
    focus.setOffer(offer);
    QCOMPARE(focus.focusedButtonValue(), -1);
    QList<int> walk;
    for (QChar key : keys) {
        if (key == u'R')
            focus.moveForward();
        else if (key == u'L')
            focus.moveBackward();
        else
            focus.leave();
        walk << focus.focusedButtonValue();
        QCOMPARE(focus.isFocused(), walk.constLast() >= 0);
    }
    QCOMPARE(walk, focused);
}

void TestPlayerKeys::aChangedBarDropsTheFocus()
{
    HeaderFocus focus;
    focus.setOffer({true, true, false, false});
    focus.moveBackward();
    QCOMPARE(focus.focusedButtonValue(), int(HeaderFocus::Diagnostics));
    QSignalSpy buttons(&focus, &HeaderFocus::buttonsChanged);
    // A second audio track adds a button before the focused one: the focus does not move
    // silently onto another button.
    focus.setOffer({true, true, true, false});
    QCOMPARE(buttons.count(), 1);
    QVERIFY(!focus.isFocused());
    QVERIFY(focus.offers(HeaderFocus::AudioTrack));
    // The same buttons again change nothing.
    focus.moveForward();
    focus.setOffer({true, true, true, false});
    QCOMPARE(focus.focusedButtonValue(), int(HeaderFocus::Guide));
}

QTEST_GUILESS_MAIN(TestPlayerKeys)
#include "test_player_keys.moc"
