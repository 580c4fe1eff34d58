/*
 * Drives SettingsScreenState as the screen would and checks its properties, its signals and what
 * ends up in the preference store. init() builds a profile, a QML engine and a global locale
 * controller fixed to US English, and cleanup() takes them down, so the tests share no settings.
 * Most tests construct a state, call one of its operations, then compare what it reports with what
 * the store holds. Where a choice has to outlive the screen, the preferences are reopened and read
 * again. The table-driven tests take their cases from the matching _data slot.
 */
#include "app/startup.h"
#include "core/localization/locale_controller.h"
#include "platform/app_info.h"
#include "platform/platform_registry.h"
#include "screens/settings/settings_screen_state.h"
#include "services/parental_pin.h"
#include "services/watch_progress_service.h"
#include "support/test_profile.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Marks an answer in the pinFlows table that means cancelPin() and not submitPin(). It must stay
// different from any text a row wants to submit as a PIN.
const QString kCancel = QStringLiteral("<cancel>");

// Reads the stored JSON directly, so clearHistory() is checked against the store and not against
// the service that wrote it. A missing key, unreadable text and an empty object all give an empty
// list.
QStringList contentTypesLeft()
{
    const QString stored = PlatformRegistry::instance()
                               .preferences()
                               ->getText(WatchProgressService::kStorageKey)
                               .value_or(QString());
    QStringList types;
    const QJsonObject entries = QJsonDocument::fromJson(stored.toUtf8()).object();
    for (const QJsonValue &entry : entries)
        types << entry.toObject().value("contentType").toString();
    // A QJsonObject iterates by key, so the URLs would set the order: episode, live, movie gives
    // series, live, movie. Sorting makes the result live, movie, series, whatever the URLs are.
    types.sort();
    return types;
}

} // namespace

// Qt Test runs the private slots in the order declared here, with init() and cleanup() around each
// test and, for tests with a table, around each row. A _data slot must carry the name of its test
// plus the suffix, or the test gets no rows.
class TestSettingsScreenState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cardGeometry_data();
    void cardGeometry();
    void cardsInOrder();
    void defaultsWithNothingStored();
    void choicesStoreAtOnce_data();
    void choicesStoreAtOnce();
    void pinFlows_data();
    void pinFlows();
    void clearHistory_data();
    void clearHistory();
    void versionText();
    void languageChoiceRedrawsBuiltTexts();

private:
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<QQmlEngine> m_engine;
};

// The old global controller is cleared before setUpLocale() installs one for this engine. The
// system language is then fixed, because the expected texts are English and would otherwise depend
// on the machine running the test.
void TestSettingsScreenState::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_engine = std::make_unique<QQmlEngine>();
    LocaleController::setGlobal(nullptr);
    Startup::setUpLocale(m_engine.get());
    LocaleController::global()->setSystemLanguages({"en-US"});
}

void TestSettingsScreenState::cleanup()
{
    // The pointer is taken before the global is cleared, since nothing else here keeps it. The
    // engine, which was handed to setUpLocale(), goes before the controller is deleted, and the
    // profile goes last, the reverse of init().
    LocaleController *controller = LocaleController::global();
    m_engine.reset();
    LocaleController::setGlobal(nullptr);
    delete controller;
    m_profile.reset();
}

// The expected numbers agree with a side of (width - 10) / 2, capped at 118, and with as many
// cards per row as side + 10 fits into the width. For 200 that is 95, and 200 / 105 gives 1. For
// 246 it is exactly 118, and 246 / 128 still gives 1, while 300 / 128 gives 2.
void TestSettingsScreenState::cardGeometry_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("side");
    QTest::addColumn<int>("perRow");
    QTest::newRow("1300") << 1300.0 << 118.0 << 10;
    QTest::newRow("700") << 700.0 << 118.0 << 5;
    QTest::newRow("300") << 300.0 << 118.0 << 2;
    QTest::newRow("246, the smallest with full cards") << 246.0 << 118.0 << 1;
    QTest::newRow("200") << 200.0 << 95.0 << 1;
    QTest::newRow("2000, as many as fit") << 2000.0 << 118.0 << 15;
}

void TestSettingsScreenState::cardGeometry()
{
    QFETCH(qreal, width);
    QFETCH(qreal, side);
    QFETCH(int, perRow);
    // Both functions are static, so the geometry is tested without a state object. QCOMPARE
    // compares floating-point values with a small tolerance.
    QCOMPARE(SettingsScreenState::cardSideFor(width), side);
    QCOMPARE(SettingsScreenState::cardsPerRowFor(width), perRow);
}

// The whole key order is fixed here, so adding, removing or moving a card means changing this
// list. Titles are checked at the two ends, which is enough to show that they are translated texts
// and not keys.
void TestSettingsScreenState::cardsInOrder()
{
    SettingsScreenState state;
    QStringList keys;
    QStringList titles;
    for (const QVariant &card : state.cards()) {
        keys << card.toMap().value("key").toString();
        titles << card.toMap().value("title").toString();
    }
    QCOMPARE(keys, QStringList({"language", "contentFilter", "sortOrder", "continueWatching",
                                "backgroundNotifications", "decodingMode", "streamMode",
                                "networkDiagnostics", "subtitles", "parental", "watchHistory",
                                "about", "exit"}));
    QCOMPARE(titles.first(), QString("Language"));
    QCOMPARE(titles.last(), QString("Exit"));
}

// Relies on init() having made a profile in which nothing was chosen yet. An empty language means
// that none was picked; languageChoiceRedrawsBuiltTexts() returns to the same value by choosing a
// null string.
void TestSettingsScreenState::defaultsWithNothingStored()
{
    SettingsScreenState state;
    QCOMPARE(state.selectedLanguage(), QString());
    QCOMPARE(state.contentFilter(), QString("all"));
    QCOMPARE(state.sortOrder(), QString("default"));
    QCOMPARE(state.continueWatching(), true);
    QCOMPARE(state.backgroundNotifications(), true);
    QCOMPARE(state.decodingMode(), QString("auto"));
    QCOMPARE(state.streamMode(), QString("balanced"));
    QCOMPARE(state.subtitlesEnabled(), true);
    QCOMPARE(state.subtitleSize(), 18.0);
    QCOMPARE(state.subtitleColor(), QString("FFFFFFFF"));
    QCOMPARE(state.subtitleBackground(), QString("99000000"));
    QCOMPARE(state.parentalEnabled(), false);
    QCOMPARE(state.pinRecord(), QString());
}

// Each row picks a value that differs from the default in defaultsWithNothingStored(), for example
// 24 against 18 for the subtitle size. A row using the default would pass even if nothing had been
// written. The store keys are spelled out, so a renamed key, which would orphan settings already
// saved, fails here.
void TestSettingsScreenState::choicesStoreAtOnce_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QByteArray>("property");

    QTest::newRow("content filter")
        << QByteArray("chooseContentFilter") << QVariant("live") << "content_filter"
        << QVariant("live") << QByteArray("contentFilter");
    QTest::newRow("sort order") << QByteArray("chooseSortOrder") << QVariant("added_desc")
                                << "content_sort_order" << QVariant("added_desc")
                                << QByteArray("sortOrder");
    QTest::newRow("continue watching")
        << QByteArray("chooseContinueWatching") << QVariant(false) << "continue_watching_enabled"
        << QVariant(false) << QByteArray("continueWatching");
    QTest::newRow("background notifications")
        << QByteArray("chooseBackgroundNotifications") << QVariant(false)
        << "kestro_background_notifications_enabled" << QVariant(false)
        << QByteArray("backgroundNotifications");
    QTest::newRow("decoder mode") << QByteArray("chooseDecodingMode") << QVariant("software")
                                  << "decoding_mode" << QVariant("software")
                                  << QByteArray("decodingMode");
    QTest::newRow("stream mode") << QByteArray("chooseStreamMode") << QVariant("lowLatency")
                                 << "stream_mode" << QVariant("lowLatency")
                                 << QByteArray("streamMode");
    QTest::newRow("subtitles off")
        << QByteArray("chooseSubtitlesEnabled") << QVariant(false) << "sub_enabled"
        << QVariant(false) << QByteArray("subtitlesEnabled");
    QTest::newRow("subtitle size") << QByteArray("chooseSubtitleSize") << QVariant(24.0)
                                   << "sub_size" << QVariant(24.0) << QByteArray("subtitleSize");
    // The row name shows the digit order: opaque yellow is FF for alpha followed by FFFF00, so
    // alpha comes first.
    QTest::newRow("yellow text") << QByteArray("chooseSubtitleColor") << QVariant("FFFFFF00")
                                 << "sub_color" << QVariant("FFFFFF00")
                                 << QByteArray("subtitleColor");
    QTest::newRow("no background")
        << QByteArray("chooseSubtitleBackground") << QVariant("00000000") << "sub_bg_color"
        << QVariant("00000000") << QByteArray("subtitleBackground");
}

void TestSettingsScreenState::choicesStoreAtOnce()
{
    QFETCH(QByteArray, operation);
    QFETCH(QVariant, argument);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QByteArray, property);

    SettingsScreenState state;
    // The spy has to exist before the operation runs, or the signal it counts would be missed.
    QSignalSpy redraws(&state, &SettingsScreenState::settingsChanged);
    // The signature is built from the type held in the argument: QVariant("live") holds a QString,
    // which gives chooseContentFilter(QString), and QVariant(false) gives a bool parameter. The
    // operation must therefore be known to the meta-object with exactly that parameter type.
    const int index =
        state.metaObject()->indexOfMethod(operation + "(" + QByteArray(argument.typeName()) + ")");
    // indexOfMethod() returns -1 for an unknown signature. The default QMetaMethod is invalid, so
    // the check below fails and prints the operation's name.
    const QMetaMethod method = index >= 0 ? state.metaObject()->method(index) : QMetaMethod();
    QVERIFY2(method.isValid(), operation.constData());
    // The generic argument points into the QVariant without copying it, so the variant must live
    // through the call. A direct connection runs the operation before invoke() returns, which lets
    // the checks follow at once.
    QVERIFY(method.invoke(&state, Qt::DirectConnection,
                          QGenericArgument(argument.typeName(), argument.constData())));

    QCOMPARE(redraws.size(), 1);
    QCOMPARE(state.property(property), stored);
    PreferenceStore *store = PlatformRegistry::instance().preferences();
    QVariant written;
    // The store has a getter per type, so the type of the expected value selects the one to use.
    // Each fallback differs from what the rows expect: true against false, -1 against 24, and
    // empty against a text. A missing key thus fails the comparison; a row that expects true would
    // need another fallback.
    switch (stored.typeId()) {
    case QMetaType::Bool:
        written = QVariant::fromValue(store->getBool(key).value_or(true));
        break;
    case QMetaType::Double:
        written = store->getReal(key).value_or(-1);
        break;
    default:
        written = store->getText(key).value_or(QString());
    }
    QCOMPARE(written, stored);

    // A restart reads the choice back.
    m_profile->reopenPreferences();
    // A second state is built after reopening, so the value has to come from the store and not
    // from what the first state remembers.
    SettingsScreenState reopened;
    QCOMPARE(reopened.property(property), stored);
}

// `change` selects changePin() over toggleParentalLock(). `entries` are the answers in order, and
// `prompts` and `messages` are the complete lists expected, so an extra one fails as well.
// `validPin` is the PIN that must verify at the end; an empty one means that no PIN record may
// remain.
void TestSettingsScreenState::pinFlows_data()
{
    QTest::addColumn<bool>("initiallyOn");
    QTest::addColumn<bool>("change");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<bool>("finallyOn");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("validPin");

    const QString current = "Enter current PIN code";
    const QString fresh = "Enter new PIN code (4 digits)";
    const QString wrong = "Incorrect PIN code";
    const QString changed = "PIN code changed successfully";
    // The lock starts on with 5555 where `initiallyOn` is set.
    QTest::newRow("on: four digits") << false << false << QStringList{"1234"} << QStringList{fresh}
                                     << true << QStringList{} << "1234";
    QTest::newRow("on: cancelled") << false << false << QStringList{kCancel} << QStringList{fresh}
                                   << false << QStringList{} << "";
    // A malformed new PIN ends the flow without a message and without a second prompt. This row
    // has the right length but a letter, the next one has digits but too few.
    QTest::newRow("on: a letter") << false << false << QStringList{"12a4"} << QStringList{fresh}
                                  << false << QStringList{} << "";
    QTest::newRow("on: three digits") << false << false << QStringList{"123"} << QStringList{fresh}
                                      << false << QStringList{} << "";
    QTest::newRow("off: right PIN") << true << false << QStringList{"5555"} << QStringList{current}
                                    << false << QStringList{} << "";
    QTest::newRow("off: wrong PIN") << true << false << QStringList{"5556"} << QStringList{current}
                                    << true << QStringList{wrong} << "5555";
    // An empty entry counts as a wrong PIN and brings the message, whereas cancelling, in the next
    // row, ends silently. Both leave the lock on.
    QTest::newRow("off: empty entry") << true << false << QStringList{""} << QStringList{current}
                                      << true << QStringList{wrong} << "5555";
    QTest::newRow("off: cancelled") << true << false << QStringList{kCancel} << QStringList{current}
                                    << true << QStringList{} << "5555";
    QTest::newRow("change: success")
        << true << true << QStringList{"5555", "9876"} << QStringList{current, fresh} << true
        << QStringList{changed} << "9876";
    QTest::newRow("change: wrong current")
        << true << true << QStringList{"1111"} << QStringList{current} << true << QStringList{wrong}
        << "5555";
    // The current PIN was accepted but the new one was not, so 5555 must still verify: the old
    // record may not be given up before a valid new PIN has arrived.
    QTest::newRow("change: new too short")
        << true << true << QStringList{"5555", "98"} << QStringList{current, fresh} << true
        << QStringList{} << "5555";
    QTest::newRow("change: new cancelled")
        << true << true << QStringList{"5555", kCancel} << QStringList{current, fresh} << true
        << QStringList{} << "5555";
    QTest::newRow("change: current cancelled")
        << true << true << QStringList{kCancel} << QStringList{current} << true << QStringList{}
        << "5555";
}

void TestSettingsScreenState::pinFlows()
{
    QFETCH(bool, initiallyOn);
    QFETCH(bool, change);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, prompts);
    QFETCH(bool, finallyOn);
    QFETCH(QStringList, messages);
    QFETCH(QString, validPin);

    // The PIN is saved before the state is constructed, because the state is expected to report
    // the lock right after construction.
    if (initiallyOn)
        ParentalPin::savePin(true, "5555");
    SettingsScreenState state;
    QCOMPARE(state.parentalEnabled(), initiallyOn);
    QStringList shownPrompts;
    // The prompt is read at the moment of the signal, since it changes as the flow moves on. A
    // signal spy would count the requests but could not tell which prompt each one showed.
    connect(&state, &SettingsScreenState::pinRequested, this,
            [&] { shownPrompts << state.pinPrompt(); });
    QSignalSpy shownMessages(&state, &SettingsScreenState::messageRequested);

    if (change)
        state.changePin();
    else
        state.toggleParentalLock();
    for (const QString &entry : entries) {
        if (entry == kCancel)
            state.cancelPin();
        else
            state.submitPin(entry);
    }

    QCOMPARE(shownPrompts, prompts);
    QStringList texts;
    for (const QList<QVariant> &message : shownMessages)
        texts << message.first().toString();
    QCOMPARE(texts, messages);
    QCOMPARE(state.parentalEnabled(), finallyOn);
    // However the flow ended, by success, refusal or cancelling, no step may stay open waiting for
    // another entry.
    QCOMPARE(state.pinStep(), SettingsScreenState::PinStep::None);

    // What is stored agrees with the screen and survives a restart.
    m_profile->reopenPreferences();
    QCOMPARE(ParentalPin::isEnabled(), finallyOn);
    QCOMPARE(ParentalPin::storedRecord(), state.pinRecord());
    // In the table, rows without a valid PIN are the ones that end with the lock off. Switching
    // off has to remove the stored record too, not just the enabled flag.
    if (validPin.isEmpty()) {
        QVERIFY(!finallyOn);
        QVERIFY(ParentalPin::storedRecord().isEmpty());
    } else {
        QVERIFY(ParentalPin::verifyPin(validPin));
        // Salt and hash, neither of them the PIN (whose digits may occur inside the random
        // hex digits).
        const QStringList parts = ParentalPin::storedRecord().split(':');
        QCOMPARE(parts.size(), 2);
        // On a string list, contains() compares whole elements, so PIN digits that happen to occur
        // inside a longer part do not fail the test.
        QVERIFY(!parts.contains(validPin));
        // The part after the colon is hex text: 32 bytes are 64 digits.
        QCOMPARE(QByteArray::fromHex(parts.at(1).toLatin1()).size(), 32);
    }
}

// The `left` lists are in alphabetical order because contentTypesLeft() sorts its result.
void TestSettingsScreenState::clearHistory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("message");
    QTest::newRow("movies") << "movie" << QStringList{"live", "series"} << "Movies history cleared";
    QTest::newRow("series") << "series" << QStringList{"live", "movie"} << "Series history cleared";
    QTest::newRow("all, live views included")
        << "all" << QStringList{} << "All watch history cleared";
}

void TestSettingsScreenState::clearHistory()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, left);
    QFETCH(QString, message);

    // 600 of 6000 seconds is 10 %, inside the range in which the service keeps progress. A
    // position too near the start or the end would leave no entry to clear.
    WatchProgressService::saveProgress("http://s/movie", 600s, 6000s, "movie", 1, {}, {});
    WatchProgressService::saveProgress("http://s/episode", 600s, 6000s, "series", 1, {}, {});
    WatchProgressService::recordView("http://s/live", QString("News"), 1, {}, {});
    // Confirms that all three entries exist first; otherwise a failed save would look like a
    // successful clearing.
    QCOMPARE(contentTypesLeft(), QStringList({"live", "movie", "series"}));

    SettingsScreenState state;
    QSignalSpy shown(&state, &SettingsScreenState::messageRequested);
    state.clearHistory(kind);
    QCOMPARE(contentTypesLeft(), left);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toString(), message);
}

void TestSettingsScreenState::versionText()
{
    SettingsScreenState state;
    // This ties the text to AppInfo, and the pattern below fixes its shape. The comparison alone
    // would still pass if the version or build number were empty on both sides.
    QCOMPARE(state.versionText(),
             "Tavrin Player v" + AppInfo::version() + " (" + AppInfo::buildNumber() + ")");
    QVERIFY(QRegularExpression(R"(^Tavrin Player v\d+\.\d+\.\d+ \(\d+\)$)")
                .match(state.versionText())
                .hasMatch());
}

void TestSettingsScreenState::languageChoiceRedrawsBuiltTexts()
{
    SettingsScreenState state;
    QSignalSpy redraws(&state, &SettingsScreenState::cardsChanged);
    // Asks for the cards again on each call, so one state object must deliver newly translated
    // titles after a language change.
    auto firstTitle = [&] { return state.cards().first().toMap().value("title").toString(); };
    QCOMPARE(firstTitle(), QString("Language"));

    state.chooseLanguage("de");
    QCOMPARE(redraws.size(), 1);
    QCOMPARE(firstTitle(), QString("Sprache"));
    QCOMPARE(PlatformRegistry::instance().preferences()->getText("selected_locale"),
             std::optional<QString>("de"));

    state.chooseLanguage("ar");
    QCOMPARE(firstTitle(), QString::fromUtf8("اللغة"));
    QVERIFY(LocaleController::global()->rightToLeft());

    // A null string withdraws the choice: the key disappears from the store, where an empty text
    // would not equal nullopt, and the title returns to the system language set in init().
    state.chooseLanguage(QString());
    QCOMPARE(state.selectedLanguage(), QString());
    QCOMPARE(firstTitle(), QString("Language"));
    QCOMPARE(PlatformRegistry::instance().preferences()->getText("selected_locale"), std::nullopt);
}

// Creates the application object that the QML engine needs. The moc include that follows is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsScreenState)
#include "test_settings_screen_state.moc"
