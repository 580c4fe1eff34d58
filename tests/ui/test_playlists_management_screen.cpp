/*
 * Drives the playlists management page in a test window against a fake HTTP service, clicking and
 * typing as a user would, and checks layout, badges, the QR code, deletion and the add-playlist
 * form. Each test starts with fresh canned replies from init() and then calls open(), which
 * creates the window; the lookup, click and typing helpers work through that window and need it to
 * exist. Outcomes are read from the QML items' properties, the page's state object and the
 * requests the service recorded. A test swaps a reply midway to decide what the next request
 * brings.
 */
#include "platform/platform_registry.h"
#include "screens/management/playlists_management_screen_state.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Upper bound for waits that depend on the service. The QTRY macros return as soon as their
// condition holds, so the large value costs time only when a test fails.
constexpr int kWaitMs = 20'000;
// GET and POST share this path, so counting requests by path alone mixes the two methods.
const QByteArray kPlaylists = "/api/v1/playlists";
// The entries differ in type and in activity, so each badge row has its own expected values. Order
// matters: index 1 is "News" with id 4, which is why the delete test clicks index 1 and expects 4
// in the request path.
const QByteArray kTwoPlaylists =
    R"({"success":true,"playlists":[{"id":3,"name":"Home","type":"xtream","is_active":1},{"id":4,"name":"News","type":"m3u_url","is_active":0}]})";
// The list served after a change. After an addition, going from 2 entries to 1 can only come from
// a reload; appending to the old list would give 3.
const QByteArray kOnePlaylist =
    R"({"success":true,"playlists":[{"id":3,"name":"Home","type":"xtream","is_active":1}]})";
// Query, percent escapes and a fragment: the code must carry the text exactly.
const QString kLoginLink =
    QStringLiteral("https://panel.example.org/qr-login?token=AbC_123-xyz%2B9&lang=ar#go");

// Items a Repeater makes have no QObject parent: walk the visual tree, in order.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    // Matches are collected parent first, then child by child, so an index into the result is a
    // row index as long as each row holds one item of that name. A null root gives an empty list,
    // which the callers' size checks turn into a failure.
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (root->objectName() == name)
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsNamed(child, name);
    return found;
}

} // namespace

// Qt Test runs the private slots as tests, except init(), cleanup() and the _data() slots. For a
// test with a _data() partner, init() and cleanup() run around each row, so rows share no window
// or service. The helpers are not slots and are therefore not run by themselves.
class TestPlaylistsManagementScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutByWidth_data();
    void layoutByWidth();
    void badges_data();
    void badges();
    void qrCodeDecodesToTheLink();
    void deleteAsksFirstThenReloads();
    void addPlaylistValidationAndOutcome();
    void screenshots_data();
    void screenshots();

private:
    // The default width of 1280 is above the 700 threshold, and tests that look inside
    // "twoPaneBody" rely on that.
    void open(QSize size = {1280, 720}, const QStringList &languages = {"en-US"});
    void click(QQuickItem *item);
    void type(const QString &text);
    QQuickItem *find(const QString &name) const;
    QObject *popup(const QString &name) const;
    PlaylistsManagementScreenState *state() const;
    QString snackbarText() const;

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<QmlTestWindow> m_window;
};

void TestPlaylistsManagementScreen::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    // The service must exist before this, because its base URL is what the profile is pointed at.
    m_profile->pointAt(m_service->baseUrl());
    PlatformRegistry::instance().preferences()->setText(ApiService::kDeviceIdKey, "MAC-5E1F");
    // The write is a coroutine; waiting for it here guarantees that the token is stored before
    // open() loads the page.
    QCoro::waitFor(PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "tok"));
    m_service->on("GET", kPlaylists, FakeService::json(200, kTwoPlaylists));
    // Built as a JSON object so that the writer does any escaping of the link, and the decoded QR
    // text can be compared with the same constant.
    m_service->on("POST", "/api/v1/device/qr-login-token",
                  FakeService::json(200, QJsonDocument(QJsonObject{{"success", true},
                                                                   {"login_url", kLoginLink},
                                                                   {"expires_in", 300}})
                                             .toJson()));
}

void TestPlaylistsManagementScreen::cleanup()
{
    // The window goes first, so the page is gone while the service and profile it works with still
    // exist. The token is removed next, before the profile is destroyed.
    m_window.reset();
    QCoro::waitFor(PlatformRegistry::instance().credentials()->remove(ApiService::kTokenKey));
    m_service.reset();
    m_profile.reset();
}

void TestPlaylistsManagementScreen::open(QSize size, const QStringList &languages)
{
    m_window = std::make_unique<QmlTestWindow>(languages);
    // Resizing before the load lets the page start at the width under test.
    m_window->view().resize(size);
    QVERIFY(m_window->load("PlaylistsManagementScreen"));
    // Waits for both the list and the login link, so a test may read rows and the QR code as soon
    // as open() returns.
    QTRY_VERIFY_WITH_TIMEOUT(!state()->loading() && !state()->loginUrlLoading(), kWaitMs);
}

QQuickItem *TestPlaylistsManagementScreen::find(const QString &name) const
{
    return m_window->find(name);
}

// Searches the QObject tree recursively by object name. A Qt Quick popup is a QObject but not an
// item, so a walk over child items would not meet it. Returns null when nothing matches.
QObject *TestPlaylistsManagementScreen::popup(const QString &name) const
{
    return m_window->root()->findChild<QObject *>(name);
}

PlaylistsManagementScreenState *TestPlaylistsManagementScreen::state() const
{
    return qobject_cast<PlaylistsManagementScreenState *>(
        m_window->root()->property("screenState").value<QObject *>());
}

// A missing or hidden snackbar reads as an empty string, so waiting for a text also waits for the
// bar to appear.
QString TestPlaylistsManagementScreen::snackbarText() const
{
    QObject *snackbar = popup("snackbar");
    return snackbar && snackbar->property("visible").toBool()
               ? snackbar->property("text").toString()
               : QString();
}

void TestPlaylistsManagementScreen::click(QQuickItem *item)
{
    QVERIFY(item);
    // Layout may give the item its size only after a few events. The centre is computed after this
    // wait, because with a width of 0 it would fall on the item's edge.
    QTRY_VERIFY(item->isVisible() && item->width() > 0);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_window->view(), Qt::LeftButton, {}, centre.toPoint());
}

// Keys go to the window and reach whichever item has focus, so focus the field first. toLatin1()
// yields 0 for characters outside Latin-1, which limits the text that can be typed this way.
void TestPlaylistsManagementScreen::type(const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(&m_window->view(), c.toLatin1());
}

void TestPlaylistsManagementScreen::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("twoPanes");
    // The two rows sit on either side of the threshold: 700 is wide enough for two panes, 699 is
    // not.
    QTest::newRow("700: two panes") << 700 << true;
    QTest::newRow("699: one column") << 699 << false;
}

void TestPlaylistsManagementScreen::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, twoPanes);
    open({width, 700});
    QTRY_COMPARE(find("twoPaneBody")->isVisible(), twoPanes);
    QCOMPARE(find("oneColumnBody")->isVisible(), !twoPanes);
    // The card and the rows are looked up inside the visible body, so the hidden one cannot supply
    // items of the same name.
    QQuickItem *body = find(twoPanes ? "twoPaneBody" : "oneColumnBody");
    QQuickItem *card = body->findChild<QQuickItem *>("accountCard");
    QQuickItem *rows = body->findChild<QQuickItem *>("playlistRows");
    QVERIFY(card && rows);
    const QPointF cardAt = card->mapToScene({0, 0});
    const QPointF rowsAt = rows->mapToScene({0, 0});
    if (twoPanes) {
        QVERIFY(cardAt.x() < rowsAt.x());
        // In two panes the card must be exactly 308 wide. In one column only the vertical order is
        // checked, with the rows above the card.
        QCOMPARE(card->width(), 340.0 - 32);
    } else {
        QVERIFY(rowsAt.y() < cardAt.y());
    }
    // The card's long texts wrap within it instead of running past its edge into the clip.
    QList<QQuickItem *> parts{card->findChild<QQuickItem *>("accountTitle"),
                              card->findChild<QQuickItem *>("refreshQrButton")};
    for (const char *row : {"deviceIdRow", "passwordRow", "panelRow"}) {
        // Each row has its own item named "value", so the search starts at the row; from the card,
        // findChild() would return the same one three times. A missing value goes into the list as
        // null and fails in the loop below.
        QQuickItem *rowItem = card->findChild<QQuickItem *>(row);
        QVERIFY2(rowItem, row);
        parts << rowItem->findChild<QQuickItem *>("value");
    }
    for (QQuickItem *part : parts) {
        QVERIFY(part);
        // For a Text item the bounding rectangle follows the laid-out text, which may be wider
        // than the item. In a card 308 wide, a part from 16 to 296 passes and one from 16 to 316
        // fails.
        const QRectF inCard = part->mapRectToItem(card, part->boundingRect());
        QVERIFY2(inCard.left() >= 0 && inCard.right() <= card->width(),
                 qPrintable(part->objectName() + " spans " + QString::number(inCard.left()) +
                            " to " + QString::number(inCard.right()) + " in a card of " +
                            QString::number(card->width())));
    }
}

void TestPlaylistsManagementScreen::badges_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("indigo");
    // The index is the position in kTwoPlaylists, where the Xtream entry comes first.
    QTest::newRow("active Xtream") << 0 << "router"
                                   << "Xtream Codes Server" << true;
    QTest::newRow("inactive M3U") << 1 << "list"
                                  << "External M3U URL" << false;
}

void TestPlaylistsManagementScreen::badges()
{
    QFETCH(int, index);
    QFETCH(QString, icon);
    QFETCH(QString, kind);
    QFETCH(bool, indigo);
    open();
    QQuickItem *rows = find("twoPaneBody")->findChild<QQuickItem *>("playlistRows");
    const QList<QQuickItem *> icons = itemsNamed(rows, "badgeIcon");
    const QList<QQuickItem *> kinds = itemsNamed(rows, "kindText");
    QCOMPARE(icons.size(), 2);
    QCOMPARE(icons.at(index)->property("name").toString(), icon);
    QCOMPARE(kinds.at(index)->property("text").toString(), kind);
    // Compares two booleans: the active row must have exactly this colour, while the inactive row
    // must merely have another one.
    QCOMPARE(icons.at(index)->property("color").value<QColor>() == QColor("#6366F1"), indigo);
}

void TestPlaylistsManagementScreen::qrCodeDecodesToTheLink()
{
    // An empty result means the program is not on the search path; the test then fails with the
    // message below and is not skipped.
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    QVERIFY2(!zbar.isEmpty(), "zbarimg (package zbar-tools) is needed to read the code back");
    open();
    QQuickItem *box = find("twoPaneBody")->findChild<QQuickItem *>("qrBox");
    QVERIFY(box->findChild<QQuickItem *>("qrCode")->isVisible());
    // An item can be visible before it has been painted, so the event loop runs briefly before the
    // pixels are grabbed.
    QTest::qWait(50);
    const QImage window = m_window->view().grabWindow();
    // Scene coordinates are used directly as pixel positions in the grabbed image, which matches
    // at a device pixel ratio of 1.
    const QRectF area = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    // Exactly what the screen shows, enlarged without smoothing, on a wider white margin.
    const QImage shown = window.copy(area.toRect()).scaled(area.toRect().size() * 3);
    // The extra 120 is split by drawing at (60, 60). A box 200 pixels wide becomes 600 when
    // enlarged and sits on a page 720 wide.
    QImage page(shown.size() + QSize(120, 120), QImage::Format_RGB32);
    page.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the page is saved.
    QPainter(&page).drawImage(60, 60, shown);
    QTemporaryDir dir;
    const QString file = dir.filePath("qr.png");
    QVERIFY(page.save(file));

    QProcess decoder;
    // The order of the -S options matters: all symbologies are switched off first, then QR alone
    // is switched on. With --raw the output is the bare text without a type prefix.
    decoder.start(zbar, {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", file});
    QVERIFY(decoder.waitForFinished(30'000));
    QCOMPARE(decoder.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(decoder.readAllStandardOutput()).trimmed(), kLoginLink);
}

void TestPlaylistsManagementScreen::deleteAsksFirstThenReloads()
{
    open();
    // Registered before the cancelled attempt as well, so a request sent without confirmation
    // would be answered and show up in the count of 0 below.
    m_service->on("POST", "/api/v1/playlists/4/delete",
                  FakeService::json(200, R"({"success":true})"));
    QQuickItem *rows = find("twoPaneBody")->findChild<QQuickItem *>("playlistRows");
    const QList<QQuickItem *> deletes = itemsNamed(rows, "deleteButton");
    QCOMPARE(deletes.size(), 2);
    QObject *dialog = popup("deleteDialog");
    QVERIFY(dialog);

    // A point of the page the dialog does not cover: darkened beneath the dialog, not washed
    // out by a light veil.
    const QPoint page = find("twoPaneBody")->mapToScene(QPointF(8, 600)).toPoint();
    const QColor before = m_window->view().grabWindow().pixelColor(page);
    click(deletes.at(1));
    // "opened" turns true only when the opening transition has ended, so the dimming has reached
    // its final strength when the pixel is sampled.
    QTRY_VERIFY(dialog->property("opened").toBool());
    const QColor after = m_window->view().grabWindow().pixelColor(page);
    QVERIFY2(after.lightnessF() < before.lightnessF(),
             qPrintable(before.name() + " became " + after.name()));
    click(dialog->findChild<QQuickItem *>("confirmCancelButton"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(m_service->requestsTo("/api/v1/playlists/4/delete").size(), 0);

    // Replaced only now, before confirming, because the reload follows the deletion without
    // further input.
    m_service->on("GET", kPlaylists, FakeService::json(200, kOnePlaylist));
    click(deletes.at(1));
    QTRY_VERIFY(dialog->property("opened").toBool());
    click(dialog->findChild<QQuickItem *>("confirmButton"));
    QTRY_COMPARE_WITH_TIMEOUT(snackbarText(), QString("Playlist deleted successfully"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(state()->playlists().size(), 1, kWaitMs);
    QCOMPARE(m_service->requestsTo("/api/v1/playlists/4/delete").size(), 1);
    // One request from opening the page and one reload after the deletion.
    QCOMPARE(m_service->requestsTo(kPlaylists).size(), 2);
}

void TestPlaylistsManagementScreen::addPlaylistValidationAndOutcome()
{
    open();
    QObject *dialog = popup("addPlaylistDialog");
    click(find("addPlaylistButton"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    // Every field has its own item named "error", hence the two-step lookup. A hidden error reads
    // as an empty string whatever text it still holds.
    auto errorOf = [&](const char *field) {
        QQuickItem *error =
            dialog->findChild<QQuickItem *>(field)->findChild<QQuickItem *>("error");
        return error->isVisible() ? error->property("text").toString() : QString();
    };
    auto focusField = [&](const char *field) {
        click(dialog->findChild<QQuickItem *>(field)->findChild<QQuickItem *>("input"));
    };

    click(dialog->findChild<QQuickItem *>("saveButton"));
    QTRY_COMPARE(errorOf("nameField"), QString("Name required"));
    QCOMPARE(errorOf("m3uField"), QString("URL required"));
    // The single request is the list fetched on opening. A POST would share this path and raise
    // the count, so this proves that the empty form was not sent.
    QCOMPARE(m_service->requestsTo(kPlaylists).size(), 1);

    focusField("nameField");
    type("Mine");
    focusField("m3uField");
    type("http://lists/a.m3u");
    // An Arabic message in an English interface: seeing it in the snackbar shows that the
    // service's own text is displayed. The refusal arrives with status 200, so only "success"
    // marks it as one.
    const QString refusal = QString::fromUtf8("فشل إضافة قائمة التشغيل: الرابط مكرر");
    m_service->on(
        "POST", kPlaylists,
        FakeService::json(
            200, QJsonDocument(QJsonObject{{"success", false}, {"message", refusal}}).toJson()));
    click(dialog->findChild<QQuickItem *>("saveButton"));
    QTRY_COMPARE_WITH_TIMEOUT(snackbarText(), refusal, kWaitMs);
    QVERIFY(dialog->property("opened").toBool());
    QCOMPARE(errorOf("nameField"), QString());
    QObject *form = dialog->property("form").value<QObject *>();
    QCOMPARE(form->property("m3uUrl").toString(), QString("http://lists/a.m3u"));
    // The form must leave its saving state after a refusal, since the next step presses the same
    // button again.
    QVERIFY(!form->property("saving").toBool());

    m_service->on("POST", kPlaylists, FakeService::json(200, R"({"success":true})"));
    m_service->on("GET", kPlaylists, FakeService::json(200, kOnePlaylist));
    click(dialog->findChild<QQuickItem *>("saveButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(snackbarText(), QString("Playlist added successfully"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(state()->playlists().size(), 1, kWaitMs);
    // The path also collects the list's GET requests, so the posts are filtered out by method.
    const QList<FakeService::Request> posts = [&] {
        QList<FakeService::Request> found;
        for (const FakeService::Request &request : m_service->requestsTo(kPlaylists))
            if (request.method == "POST")
                found << request;
        return found;
    }();
    // The refused and the accepted attempt; the validation failure sent nothing. Comparing the
    // last body as a JSON object ignores key order but rejects missing or additional keys.
    QCOMPARE(posts.size(), 2);
    QCOMPARE(
        QJsonDocument::fromJson(posts.last().body).object(),
        QJsonObject({{"name", "Mine"}, {"type", "m3u_url"}, {"m3u_url", "http://lists/a.m3u"}}));

    // A new opening starts empty.
    click(find("addPlaylistButton"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("form").value<QObject *>()->property("name").toString(), QString());
}

void TestPlaylistsManagementScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "ar"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void TestPlaylistsManagementScreen::screenshots()
{
    QFETCH(QString, language);
    open({1280, 720}, {language});
    m_window->saveScreenshot("playlists_management_" + language);
    // 640 lies below the threshold of 700, so this switches to one column; the picture is taken
    // once that body is visible.
    m_window->view().resize(640, 900);
    QTRY_VERIFY(find("oneColumnBody")->isVisible());
    m_window->saveScreenshot("playlists_management_narrow_" + language);
    m_window->view().resize(1280, 720);
    QObject *dialog = popup("addPlaylistDialog");
    click(find("addPlaylistButton"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    // Saving the empty form brings up the validation messages, so the picture includes them.
    click(dialog->findChild<QQuickItem *>("saveButton"));
    m_window->saveScreenshot("add_playlist_" + language);
    // Sets the type on the form object directly, without going through the dialog's controls.
    dialog->property("form").value<QObject *>()->setProperty("type", "xtream");
    m_window->saveScreenshot("add_playlist_xtream_" + language);
}

QTEST_MAIN(TestPlaylistsManagementScreen)
#include "test_playlists_management_screen.moc"
