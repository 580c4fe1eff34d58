#include "core/localization/locale_controller.h"
#include "screens/player/playback_session.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QSignalSpy>
#include <QtTest>

// Texts the player builds in C++ (the loading line, the error card) follow a language change
// on an open player, as its QML texts do.
class TestPlayerTextsLanguage : public QObject
{
    Q_OBJECT

private slots:
    void loadingLineFollowsTheLanguage_data();
    void loadingLineFollowsTheLanguage();
};

void TestPlayerTextsLanguage::loadingLineFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("loading");
    QTest::newRow("de") << "de" << QString("Stream wird geladen...");
    QTest::newRow("ar") << "ar" << QString::fromUtf8("جاري تحميل البث...");
}

void TestPlayerTextsLanguage::loadingLineFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, loading);
    const TestProfile profile; // the language choice is stored
    QmlTestWindow window({"en-US"});
    window.locale()->setLocale("en");
    PlaybackSession session;
    QCOMPARE(session.loadingText(), QString("Loading stream..."));
    QSignalSpy redrawn(&session, &PlaybackSession::stateChanged);
    window.locale()->setLocale(language);
    QVERIFY(!redrawn.isEmpty());
    QCOMPARE(session.loadingText(), loading);
}

QTEST_MAIN(TestPlayerTextsLanguage)
#include "test_player_texts_language.moc"
