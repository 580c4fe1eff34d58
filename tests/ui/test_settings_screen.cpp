/*
 * Loads the application's root with the dashboard as entry page, against a fake HTTP service, and
 * tests the settings page reached from there: navigation, sheets, language changes, the parental
 * PIN, refused writes, mirroring and title fit. openSettings() creates the window and clicks
 * through to the page, and openCard() then opens a card's sheet, dialog or page. Lookups start at
 * topPage(), so they follow whichever page the navigator currently shows. Preferences or a PIN
 * that a test needs from the start are stored before openSettings(). Outcomes are checked in the
 * QML properties, the page's state object and the stores themselves.
 */
#include "app/tavrin_app.h"
#include "core/localization/locale_controller.h"
#include "platform/platform_registry.h"
#include "platform/store_write_check.h"
#include "screens/settings/settings_screen_state.h"
#include "services/api_service.h"
#include "services/content_prefs_service.h"
#include "services/parental_pin.h"
#include "support/fake_service.h"
#include "support/full_disk.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QtTest>

namespace {

constexpr int kWaitMs = 20'000;
// The playlist id 7 also appears in the channels path registered in init(); change both together.
const QByteArray kConfig =
    R"({"success":true,"device":{"device_id":"DEV-1"},"playlists":[{"id":7,"name":"First","type":"m3u_url","is_active":1}]})";
const QByteArray kChannels =
    R"({"success":true,"channels":[{"name":"One","url":"http://s/1","contentType":"live","category":"News"}]})";

// Every item under `root` in the visual tree, in order.
void collectItems(QQuickItem *root, QList<QQuickItem *> &items)
{
    // The root itself comes first, then each child's whole subtree. The root must not be null.
    items << root;
    for (QQuickItem *child : root->childItems())
        collectItems(child, items);
}

// Items a Repeater makes have no QObject parent: walk the visual tree as well.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // Returns the first match, depth first. The visual tree is tried before the QObject tree,
    // which is still needed for objects that are not child items of anything under the root. The
    // fallback runs at every level of the recursion, so a QObject descendant of an early child
    // wins over a visual match in a later sibling.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return root->findChild<QQuickItem *>(name);
}

} // namespace

class TestSettingsScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dashboardShortcutsOpenTheirPages_data();
    void dashboardShortcutsOpenTheirPages();
    void everyCardLeadsSomewhere();
    void choiceKeepsSheetOpenAndStores();
    void languageRedrawsOpenPagesAtOnce();
    void pinDialogChangesThePin();
    void parentalSwitchByPointer_data();
    void parentalSwitchByPointer();
    void unstoredChoiceIsReported();
    void dialogsMirrorInArabic_data();
    void dialogsMirrorInArabic();
    void cardTitlesFit_data();
    void cardTitlesFit();
    void screenshots_data();
    void screenshots();

private:
    void openSettings(const QStringList &languages = {"en-US"});
    QQuickItem *topPage() const;
    bool navigatorBusy() const;
    void click(QQuickItem *item);
    void openCard(const QString &key);
    QObject *popup(const QString &name) const;
    QQuickItem *sheetContent() const;
    SettingsScreenState *settings() const;
    QString snackbarText() const;
    void typePin(const QString &pin);

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<QmlTestWindow> m_window;
};

// Runs once, before the first init(), and acts on the application singleton, so it is not repeated
// for each test.
void TestSettingsScreen::initTestCase()
{
    // The pages are opened after the first frame: the dashboard is already on the navigator.
    TavrinApp::instance()->markFirstScreenShown();
}

void TestSettingsScreen::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    // Waits for the asynchronous write, so the token is in place before the application window is
    // created.
    QCoro::waitFor(PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "tok"));
    m_service->on("GET", "/api/v1/web-player/config", FakeService::json(200, kConfig));
    m_service->on("GET", "/api/v1/web-player/playlist/7/channels",
                  FakeService::json(200, kChannels));
    m_service->on("GET", "/api/v1/announcement/active",
                  FakeService::json(200, R"({"success":true,"data":null})"));
    m_service->on("GET", "/api/v1/playlists",
                  FakeService::json(200, R"({"success":true,"playlists":[]})"));
    m_service->on("GET", "/", FakeService::json(404, "{}"));
}

void TestSettingsScreen::cleanup()
{
    // Destroys the page before the service and profile it uses; the token is removed while the
    // profile still exists.
    m_window.reset();
    QCoro::waitFor(PlatformRegistry::instance().credentials()->remove(ApiService::kTokenKey));
    m_service.reset();
    m_profile.reset();
}

// Returns null until the navigator and its current item exist, which lets callers poll it while
// the window starts. Call it afresh after each navigation, because the current item changes.
QQuickItem *TestSettingsScreen::topPage() const
{
    QObject *navigator = m_window->root()->property("navigator").value<QObject *>();
    return navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
}

// Has no null check, unlike topPage(), so it may be called only once the root is loaded. Tests
// wait for it to turn false after a page change, so that click() computes its position on a
// settled page.
bool TestSettingsScreen::navigatorBusy() const
{
    return m_window->root()->property("navigator").value<QObject *>()->property("busy").toBool();
}

void TestSettingsScreen::click(QQuickItem *item)
{
    QVERIFY(item);
    // The size is awaited before the centre is computed: an item 100 by 40 at (20, 10) is clicked
    // at (70, 30), but with no size yet the click would land on its corner.
    QTRY_VERIFY(item->isVisible() && item->width() > 0);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_window->view(), Qt::LeftButton, {}, centre.toPoint());
}

// Searches only the current page, so while another page is on top the settings page's dialogs and
// snackbar are not found.
QObject *TestSettingsScreen::popup(const QString &name) const
{
    return topPage() ? topPage()->findChild<QObject *>(name) : nullptr;
}

// One frame serves all sheets and a loader fills it, so the content is null until loading is done.
// Wait for it, and fetch it again after each opening.
QQuickItem *TestSettingsScreen::sheetContent() const
{
    QObject *sheet = popup("sheetFrame");
    QObject *loader = sheet ? sheet->findChild<QObject *>("sheetContent") : nullptr;
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}

SettingsScreenState *TestSettingsScreen::settings() const
{
    return topPage() ? qobject_cast<SettingsScreenState *>(
                           topPage()->property("screenState").value<QObject *>())
                     : nullptr;
}

void TestSettingsScreen::openSettings(const QStringList &languages)
{
    m_window = std::make_unique<QmlTestWindow>(languages);
    // The scoped enum is cast to int so that it can be passed as an initial property value.
    QVERIFY(m_window->load("AppRoot", {{"entryScreen", int(TavrinApp::EntryScreen::Dashboard)}}));
    QTRY_VERIFY_WITH_TIMEOUT(topPage() && topPage()->objectName() == "dashboardScreen", kWaitMs);
    click(topPage()->findChild<QQuickItem *>("settingsBar"));
    QTRY_VERIFY_WITH_TIMEOUT(topPage()->objectName() == "settingsScreen", kWaitMs);
    QTRY_VERIFY(!navigatorBusy());
    // The page can be current before its cards have been created; waiting for one card lets
    // openCard() search without a wait of its own.
    QTRY_VERIFY(findItem(topPage(), "card_language"));
}

// Card items are named after their key, so "subtitles" is found as "card_subtitles". An unknown
// key fails here with the key in the message.
void TestSettingsScreen::openCard(const QString &key)
{
    QQuickItem *card = findItem(topPage(), "card_" + key);
    QVERIFY2(card, qPrintable(key));
    click(card);
}

void TestSettingsScreen::dashboardShortcutsOpenTheirPages_data()
{
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("page");
    QTest::newRow("settings") << "settingsBar"
                              << "settingsScreen";
    QTest::newRow("manage playlists") << "managementBar"
                                      << "playlistsManagementScreen";
}

void TestSettingsScreen::dashboardShortcutsOpenTheirPages()
{
    QFETCH(QString, shortcut);
    QFETCH(QString, page);
    // Starts from the dashboard directly instead of using openSettings(), because each row clicks
    // a different shortcut there.
    m_window = std::make_unique<QmlTestWindow>();
    QVERIFY(m_window->load("AppRoot", {{"entryScreen", int(TavrinApp::EntryScreen::Dashboard)}}));
    QTRY_VERIFY_WITH_TIMEOUT(topPage() && topPage()->objectName() == "dashboardScreen", kWaitMs);
    click(topPage()->findChild<QQuickItem *>(shortcut));
    QTRY_COMPARE_WITH_TIMEOUT(topPage()->objectName(), page, kWaitMs);
    QTRY_VERIFY(!navigatorBusy());

    // The back arrow returns to the dashboard.
    click(topPage()->findChild<QQuickItem *>("backButton"));
    QTRY_COMPARE_WITH_TIMEOUT(topPage()->objectName(), QString("dashboardScreen"), kWaitMs);
}

void TestSettingsScreen::everyCardLeadsSomewhere()
{
    openSettings();
    // Maps each card key to the object name of its sheet. The names cannot be derived from the
    // keys: "subtitles" leads to "subtitleSheet". A card added without an entry fails below with
    // its key; "networkDiagnostics" and "exit" have branches of their own because they open no
    // sheet.
    const QHash<QString, QString> sheets{
        {"language", "languageSheet"},
        {"contentFilter", "contentFilterSheet"},
        {"sortOrder", "sortOrderSheet"},
        {"continueWatching", "continueWatchingSheet"},
        {"backgroundNotifications", "backgroundNotificationsSheet"},
        {"decodingMode", "decodingModeSheet"},
        {"streamMode", "streamModeSheet"},
        {"subtitles", "subtitleSheet"},
        {"parental", "parentalSheet"},
        {"watchHistory", "watchHistorySheet"},
        {"about", "aboutSheet"},
    };
    // Fetched once for the whole loop, which relies on the settings page staying alive beneath the
    // diagnostics page.
    QObject *sheet = popup("sheetFrame");
    QVERIFY(sheet);
    for (const QVariant &card : settings()->cards()) {
        const QString key = card.toMap().value("key").toString();
        const QString title = card.toMap().value("title").toString();
        openCard(key);
        if (key == "networkDiagnostics") {
            QTRY_COMPARE(topPage()->objectName(), QString("networkDiagnosticsScreen"));
            QTRY_VERIFY(!navigatorBusy());
            click(topPage()->findChild<QQuickItem *>("backButton"));
            QTRY_COMPARE(topPage()->objectName(), QString("settingsScreen"));
            QTRY_VERIFY(!navigatorBusy());
        } else if (key == "exit") {
            QObject *dialog = popup("exitDialog");
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->property("opened").toBool());
            // Dismisses the dialog by its method name, since it is known here only as a QObject.
            // Rejecting it leaves the application running for the remaining cards.
            QMetaObject::invokeMethod(dialog, "reject");
            QTRY_VERIFY(!dialog->property("visible").toBool());
        } else {
            QVERIFY2(sheets.contains(key), qPrintable(key));
            QTRY_VERIFY2(sheet->property("opened").toBool(), qPrintable(key));
            QTRY_VERIFY(sheetContent());
            QCOMPARE(sheetContent()->objectName(), sheets.value(key));
            QCOMPARE(sheet->property("title").toString(), title);
            QMetaObject::invokeMethod(sheet, "close");
            // "visible" turns false only after the closing transition, so the next card is not
            // clicked while the sheet still covers the page.
            QTRY_VERIFY(!sheet->property("visible").toBool());
        }
    }
}

void TestSettingsScreen::choiceKeepsSheetOpenAndStores()
{
    openSettings();
    openCard("contentFilter");
    QObject *sheet = popup("sheetFrame");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QList<QQuickItem *> all;
    QList<QQuickItem *> rows;
    collectItems(sheetContent(), all);
    // Option rows are recognised by what they offer: property() gives an invalid value for a name
    // the item does not have, so only items with both a label and a value are kept.
    for (QQuickItem *item : all)
        if (item->property("label").isValid() && item->property("value").isValid())
            rows << item;
    QCOMPARE(rows.size(), 4);
    // With nothing stored in the fresh profile, the first option is the one in force.
    QCOMPARE(rows.at(0)->property("checked").toBool(), true);
    click(rows.at(1));
    QTRY_VERIFY(rows.at(1)->property("checked").toBool());
    QVERIFY(!rows.at(0)->property("checked").toBool());
    QVERIFY(sheet->property("opened").toBool());
    // Reads the preference store itself, so a choice that changed only the page's state would fail
    // here.
    QCOMPARE(PlatformRegistry::instance().preferences()->getText("content_filter"),
             std::optional<QString>("live"));

    QMetaObject::invokeMethod(sheet, "close");
    QTRY_VERIFY(!sheet->property("visible").toBool());
    openCard("contentFilter");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTRY_VERIFY(sheetContent());
    QCOMPARE(settings()->contentFilter(), QString("live"));
}

void TestSettingsScreen::languageRedrawsOpenPagesAtOnce()
{
    openSettings();
    // The card is looked up again each time, whereas the title pointer below is kept across the
    // language changes: the same item has to change its text.
    const auto languageCard = [&] { return findItem(topPage(), "card_language"); };
    QQuickItem *title = findItem(topPage(), "screenTitle");
    // The left-to-right position is the reference for the mirroring check further down.
    const qreal leftToRightX = languageCard()->mapToScene({0, 0}).x();
    QCOMPARE(title->property("text").toString(), QString("Settings"));

    openCard("language");
    QObject *sheet = popup("sheetFrame");
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());

    // The comparisons that follow do not wait, so the page and the open sheet must have taken the
    // new texts by the time this call returns.
    settings()->chooseLanguage("de");
    QCOMPARE(title->property("text").toString(), QString("Einstellungen"));
    QCOMPARE(languageCard()->property("title").toString(), QString("Sprache"));
    QCOMPARE(sheet->property("title").toString(), QString("Sprache"));
    m_window->saveScreenshot("settings_language_de");

    settings()->chooseLanguage("ar");
    QCOMPARE(title->property("text").toString(), QString::fromUtf8("الإعدادات"));
    QCOMPARE(languageCard()->property("title").toString(), QString::fromUtf8("اللغة"));
    QVERIFY(m_window->root()->property("mirrored").toBool());
    // Unlike the texts, positions settle in a later layout pass, hence the wait. Mirrored, the
    // card must lie further right than it did in English.
    QTRY_VERIFY(languageCard()->mapToScene({0, 0}).x() > leftToRightX);

    settings()->chooseLanguage("en");
    QCOMPARE(languageCard()->property("title").toString(), QString("Language"));
    QCOMPARE(sheet->property("title").toString(), QString("Language"));
    QVERIFY(!m_window->root()->property("mirrored").toBool());
}

void TestSettingsScreen::pinDialogChangesThePin()
{
    // Saved as enabled before the page opens, so the dialog has a current PIN to ask for.
    ParentalPin::savePin(true, "4071");
    openSettings();
    openCard("parental");
    QTRY_VERIFY(popup("sheetFrame")->property("opened").toBool());
    QTRY_VERIFY(sheetContent());
    click(sheetContent()->findChild<QQuickItem *>("changePinRow"));
    QObject *dialog = popup("pinDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QString("Enter current PIN code"));
    // The field takes four characters at most.
    for (char digit : QByteArray("40712"))
        QTest::keyClick(&m_window->view(), digit);
    // Five digits were typed, and "40712" must have been cut to "4071". That is the saved PIN, so
    // the confirmation below can succeed only if the fifth digit was dropped.
    QObject *field = dialog->findChild<QObject *>("pinField");
    QCOMPARE(field->property("text").toString(), QString("4071"));
    click(dialog->findChild<QQuickItem *>("pinConfirmButton"));

    // Asked again for the new PIN, with an empty field.
    QTRY_COMPARE(dialog->property("title").toString(), QString("Enter new PIN code (4 digits)"));
    // The same dialog object serves both steps, and its title tells which one is active. Waiting
    // for it to be fully open again comes before typing the new digits.
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(field->property("text").toString(), QString());
    for (char digit : QByteArray("1357"))
        QTest::keyClick(&m_window->view(), digit);
    click(dialog->findChild<QQuickItem *>("pinConfirmButton"));
    // Checks the PIN against the store, not the dialog. Changing it must also leave the parental
    // lock enabled.
    QTRY_VERIFY(ParentalPin::verifyPin("1357"));
    QVERIFY(settings()->parentalEnabled());
}

// A missing or hidden snackbar gives an empty string, which is how the data rows below express
// that no message is expected.
QString TestSettingsScreen::snackbarText() const
{
    QObject *snackbar = popup("snackbar");
    return snackbar && snackbar->property("visible").toBool()
               ? snackbar->property("text").toString()
               : QString();
}

// The digits go to the window, so the dialog's field must already have focus.
void TestSettingsScreen::typePin(const QString &pin)
{
    for (QChar digit : pin)
        QTest::keyClick(&m_window->view(), digit.toLatin1());
}

void TestSettingsScreen::parentalSwitchByPointer_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("enabledAfter");
    QTest::addColumn<QString>("message");
    // Taken from the code that produces the message, so the expected text follows any change of
    // its wording.
    const QString failure = StoreWriteCheck::failureMessage();
    QTest::newRow("off to on") << false << false << "2580"
                               << "Enter new PIN code (4 digits)" << true << "";
    QTest::newRow("on to off") << true << false << "1234"
                               << "Enter current PIN code" << false << "";
    // The switch stays on for a reason other than storage: 9999 does not match the saved 1234, and
    // the message says so.
    QTest::newRow("on, wrong PIN stays on")
        << true << false << "9999"
        << "Enter current PIN code" << true << "Incorrect PIN code";
    // With a full disk both directions must end where they began, so enabledAfter equals
    // enabledBefore in these two rows.
    QTest::newRow("off to on, disk full") << false << true << "2580"
                                          << "Enter new PIN code (4 digits)" << false << failure;
    QTest::newRow("on to off, disk full") << true << true << "1234"
                                          << "Enter current PIN code" << true << failure;
}

// The switch as a pointer user meets it: a click asks for a PIN, and the switch moves only
// when the flow succeeds and its record is stored.
void TestSettingsScreen::parentalSwitchByPointer()
{
    QFETCH(bool, enabledBefore);
    QFETCH(bool, diskFull);
    QFETCH(QString, entry);
    QFETCH(QString, prompt);
    QFETCH(bool, enabledAfter);
    QFETCH(QString, message);
    if (enabledBefore)
        ParentalPin::savePin(true, "1234");
    // Empty when no PIN has been saved yet, so for "off to on, disk full" the final comparison
    // demands that there is still no record.
    const std::optional<QString> recordBefore =
        PlatformRegistry::instance().preferences()->getText("parental_pin");
    openSettings();
    openCard("parental");
    QTRY_VERIFY(popup("sheetFrame")->property("opened").toBool());
    QTRY_VERIFY(sheetContent());
    QQuickItem *toggle =
        findItem(sheetContent()->findChild<QQuickItem *>("parentalSwitch"), "switch");
    QCOMPARE(toggle->property("checked").toBool(), enabledBefore);

    // Held in an optional so that the full disk starts only after the PIN setup above has been
    // written, and can be ended before the function returns. It stays empty in the other rows.
    std::optional<FullDisk> full;
    if (diskFull)
        full.emplace();
    click(toggle);
    QObject *dialog = popup("pinDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), prompt);
    // The switch waits for the PIN.
    QCOMPARE(toggle->property("checked").toBool(), enabledBefore);
    typePin(entry);
    click(dialog->findChild<QQuickItem *>("pinConfirmButton"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Room is restored only after the dialog has closed, so the confirmation itself runs while the
    // disk is full.
    full.reset();

    // The switch, the page's state and the stored PIN record must agree. Checking only the switch
    // would miss one that moved without its record.
    QTRY_COMPARE(toggle->property("checked").toBool(), enabledAfter);
    QCOMPARE(settings()->parentalEnabled(), enabledAfter);
    QCOMPARE(ParentalPin::isEnabled(), enabledAfter);
    QTRY_COMPARE(snackbarText(), message);
    if (diskFull)
        QCOMPARE(PlatformRegistry::instance().preferences()->getText("parental_pin"), recordBefore);
}

// A choice the store refuses: the sheet shows what is really stored and says why, the
// earlier choice is kept, and the application goes on.
void TestSettingsScreen::unstoredChoiceIsReported()
{
    // Stored while there is still room, so there is a known earlier choice to fall back to.
    ContentPrefsService::setSortOrder("name_asc");
    openSettings();
    openCard("sortOrder");
    QObject *sheet = popup("sheetFrame");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTRY_VERIFY(sheetContent());
    QList<QQuickItem *> all;
    QList<QQuickItem *> rows;
    collectItems(sheetContent(), all);
    for (QQuickItem *item : all)
        if (item->property("label").isValid() && item->property("value").isValid())
            rows << item;
    QVERIFY(rows.size() > 2);
    QQuickItem *stored = nullptr;
    QQuickItem *other = nullptr;
    // The conditional picks which pointer is assigned. For values a, name_asc, b, "stored" becomes
    // the second row and "other" first a, then b: the last row that is not the stored one wins.
    for (QQuickItem *row : rows)
        (row->property("value").toString() == "name_asc" ? stored : other) = row;
    QVERIFY(stored && other);
    QVERIFY(stored->property("checked").toBool());

    {
        // The disk is full only within this block. The wait for the message is inside it, so the
        // refused write has been reported before room returns.
        const FullDisk full;
        click(other);
        QTRY_COMPARE(snackbarText(), StoreWriteCheck::failureMessage());
    }
    QCOMPARE(ContentPrefsService::getSortOrder(), QString("name_asc"));
    QCOMPARE(settings()->sortOrder(), QString("name_asc"));
    // The click must not leave the mark on the refused row: the check stays on, or returns to, the
    // stored option.
    QTRY_VERIFY(stored->property("checked").toBool());
    QVERIFY(!other->property("checked").toBool());
    QVERIFY(sheet->property("opened").toBool());

    // With room again the same choice is stored.
    click(other);
    QTRY_VERIFY(other->property("checked").toBool());
    // Compares with the clicked row's own value, so the test does not depend on which option
    // "other" happened to be.
    QCOMPARE(ContentPrefsService::getSortOrder(), other->property("value").toString());
}

void TestSettingsScreen::dialogsMirrorInArabic_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("confirmFirstFromLeft");
    // In English the cancelling button is on the left, so the confirming one is not first; Arabic
    // reverses both dialogs.
    QTest::newRow("en, PIN") << "en"
                             << "pinDialog" << false;
    QTest::newRow("ar, PIN") << "ar"
                             << "pinDialog" << true;
    QTest::newRow("en, exit confirmation") << "en"
                                           << "exitDialog" << false;
    QTest::newRow("ar, exit confirmation") << "ar"
                                           << "exitDialog" << true;
}

// Dialogs live in the window's overlay, outside the pages' mirroring: in Arabic their
// confirming button still comes first from the left, as the pages' rows are mirrored.
void TestSettingsScreen::dialogsMirrorInArabic()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    QFETCH(bool, confirmFirstFromLeft);
    // The language comes from the stored choice, written before the window exists. openSettings()
    // still passes its default "en-US", so the stored choice has to take precedence.
    PlatformRegistry::instance().preferences()->setText("selected_locale", language);
    openSettings();
    if (dialog == "pinDialog") {
        openCard("parental");
        QTRY_VERIFY(popup("sheetFrame")->property("opened").toBool());
        QTRY_VERIFY(sheetContent());
        // Clicking the switch is what brings up the PIN dialog; no PIN has been saved here, so it
        // asks for a new one.
        click(findItem(sheetContent()->findChild<QQuickItem *>("parentalSwitch"), "switch"));
    } else {
        openCard("exit");
    }
    QObject *shown = popup(dialog);
    QTRY_VERIFY(shown->property("opened").toBool());
    const bool pin = dialog == "pinDialog";
    QQuickItem *confirm =
        shown->findChild<QQuickItem *>(pin ? "pinConfirmButton" : "confirmButton");
    QQuickItem *cancel =
        shown->findChild<QQuickItem *>(pin ? "pinCancelButton" : "confirmCancelButton");
    QVERIFY(confirm && cancel);
    // Compares the order of the left edges with the expected flag: confirm at 300 and cancel at
    // 200 gives false, as English expects. The wait allows for the dialog's layout to settle.
    QTRY_COMPARE(confirm->mapToScene({0, 0}).x() < cancel->mapToScene({0, 0}).x(),
                 confirmFirstFromLeft);
    m_window->saveScreenshot("settings_" + dialog + "_mirroring_" + language);
}

void TestSettingsScreen::cardTitlesFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    // Three languages at three widths give nine rows, named like "de, 700".
    for (const char *language : {"en", "de", "ar"})
        for (int width : {1280, 700, 420})
            QTest::addRow("%s, %d", language, width) << QString::fromLatin1(language) << width;
}

// No card title ends in an ellipsis, the Arabic subtitle card's included.
void TestSettingsScreen::cardTitlesFit()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    PlatformRegistry::instance().preferences()->setText("selected_locale", language);
    openSettings();
    m_window->view().resize(width, 720);
    QList<QQuickItem *> all;
    QTRY_VERIFY(findItem(topPage(), "card_subtitles"));
    // Items are collected only once the page has taken the new width, so the titles examined
    // belong to the layout under test.
    QTRY_COMPARE(topPage()->width(), qreal(width));
    collectItems(topPage(), all);
    int titles = 0;
    for (QQuickItem *item : all) {
        if (item->objectName() != "cardTitle")
            continue;
        ++titles;
        // Whether a text is cut short is known only after its layout, hence the wait for each
        // title. The title's text is the failure message.
        QTRY_VERIFY2(!item->property("truncated").toBool(),
                     qPrintable(item->property("text").toString()));
    }
    // Without this count the loop would also pass if it found no titles at all; each card must
    // contribute exactly one.
    QCOMPARE(titles, settings()->cards().size());
}

void TestSettingsScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "ar"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void TestSettingsScreen::screenshots()
{
    QFETCH(QString, language);
    PlatformRegistry::instance().preferences()->setText("selected_locale", language);
    // An enabled PIN is set up before the page opens, because the parental sheet's "changePinRow"
    // is clicked further down.
    ParentalPin::savePin(true, "1234");
    openSettings();
    m_window->saveScreenshot("settings_grid_" + language);
    QObject *sheet = popup("sheetFrame");
    for (const QVariant &card : settings()->cards()) {
        const QString key = card.toMap().value("key").toString();
        // These two cards open no sheet, so waiting for the sheet would time out; they are
        // captured separately below.
        if (key == "networkDiagnostics" || key == "exit")
            continue;
        openCard(key);
        QTRY_VERIFY(sheet->property("opened").toBool());
        m_window->saveScreenshot("settings_sheet_" + key + "_" + language);
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }
    openCard("exit");
    QTRY_VERIFY(popup("exitDialog")->property("opened").toBool());
    m_window->saveScreenshot("settings_exit_" + language);
    QMetaObject::invokeMethod(popup("exitDialog"), "reject");
    QTRY_VERIFY(!popup("exitDialog")->property("visible").toBool());

    openCard("parental");
    QTRY_VERIFY(sheet->property("opened").toBool());
    QTRY_VERIFY(sheetContent());
    click(sheetContent()->findChild<QQuickItem *>("changePinRow"));
    QTRY_VERIFY(popup("pinDialog")->property("opened").toBool());
    m_window->saveScreenshot("settings_pin_dialog_" + language);
    // Both have to be closed, dialog and sheet, before the next card can be clicked.
    QMetaObject::invokeMethod(popup("pinDialog"), "reject");
    QMetaObject::invokeMethod(sheet, "close");
    QTRY_VERIFY(!sheet->property("visible").toBool());

    // Comes last because it leaves the settings page and the test does not navigate back.
    openCard("networkDiagnostics");
    QTRY_COMPARE(topPage()->objectName(), QString("networkDiagnosticsScreen"));
    QObject *diagnostics = topPage()->property("screenState").value<QObject *>();
    // Waits for the run to end, so the picture shows the finished state. The property is read from
    // the diagnostics page's own state object.
    QTRY_VERIFY_WITH_TIMEOUT(!diagnostics->property("running").toBool(), kWaitMs);
    m_window->saveScreenshot("network_diagnostics_" + language);
}

QTEST_MAIN(TestSettingsScreen)
#include "test_settings_screen.moc"
