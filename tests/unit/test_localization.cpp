/*
 * Checks the message catalogues and the choice between them: looking one up by language code,
 * deciding on a language from the stored choice and the system's list, storing a new choice, and
 * finding untranslated messages. The tests of LocaleController work on the preferences of a fresh
 * profile and watch localeChanged with a signal spy. The completeness test instead runs the real
 * lupdate on a copy of each catalogue and reads the resulting XML.
 */
#include "core/localization/locale_controller.h"
#include "l10n/app_localizations.h"
#include "platform/platform_registry.h"
#include "support/test_profile.h"

#include <QDomDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// Catalogue lookup, locale choice and storage, and completeness of the catalogues.
class TestLocalization : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, so a choice stored by one row cannot reach the next.
    void init() { m_profile = std::make_unique<TestProfile>(); }
    void cleanup() { m_profile.reset(); }
    void lookup_data();
    void lookup();
    void unsupportedLocaleIsAnError();
    void resolveLanguage_data();
    void resolveLanguage();
    void choiceIsStored_data();
    void choiceIsStored();
    void failedWriteKeepsLocaleWithoutTelling();
    void everyMessageIsTranslated_data();
    void everyMessageIsTranslated();

private:
    std::unique_ptr<TestProfile> m_profile;
};

void TestLocalization::lookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("retryText");
    QTest::newRow("ar") << "ar" << QStringLiteral("إعادة المحاولة");
    QTest::newRow("de") << "de" << QStringLiteral("Wiederholen");
    QTest::newRow("en") << "en" << QStringLiteral("Retry");
}

void TestLocalization::lookup()
{
    QFETCH(QString, code);
    QFETCH(QString, retryText);
    const auto catalogue = AppLocalizations::lookupAppLocalizations(code);
    QCOMPARE(catalogue->localeName(), code);
    const QString translated = catalogue->translator()->translate("ConnectionErrorScreen", "Retry");
    // QTranslator answers an empty text when it has no translation, and the source text then
    // stands in. English passes either way, while a gap in German would give Retry and fail.
    QCOMPARE(translated.isEmpty() ? QStringLiteral("Retry") : translated, retryText);
}

void TestLocalization::unsupportedLocaleIsAnError()
{
    try {
        // Has to throw, not fall back to another language; the fallback belongs to
        // LocaleController::resolveLanguage().
        AppLocalizations::lookupAppLocalizations(QStringLiteral("fr"));
        QFAIL("no error for an unsupported locale");
    } catch (const std::invalid_argument &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY(message.startsWith(
            "AppLocalizations.delegate failed to load unsupported locale \"fr\". This is likely an "
            "issue with the localizations generation tool."));
    }
}

void TestLocalization::resolveLanguage_data()
{
    // An empty choice means that the user follows the system, and only then does the system list
    // count.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("expected");

    QTest::newRow("French system falls back to Arabic") << "" << QStringList{"fr-FR", "fr"} << "ar";
    QTest::newRow("no system languages") << "" << QStringList{} << "ar";
    // The list is searched in order and by language without region: fr-FR is passed over, and
    // de-AT gives de before en-US is reached.
    QTest::newRow("first supported system language")
        << "" << QStringList{"fr-FR", "de-AT", "en-US"} << "de";
    QTest::newRow("English system") << "" << QStringList{"en-GB"} << "en";
    QTest::newRow("stored de beats system") << "de" << QStringList{"en-US"} << "de";
    QTest::newRow("stored ar") << "ar" << QStringList{"de"} << "ar";
    // An unsupported stored code goes straight to Arabic, although the system list offers English.
    QTest::newRow("stored unsupported") << "fr" << QStringList{"en"} << "ar";
}

void TestLocalization::resolveLanguage()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, system);
    QFETCH(QString, expected);
    QCOMPARE(LocaleController::resolveLanguage(chosen, system), expected);
}

void TestLocalization::choiceIsStored_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::newRow("German") << "de" << std::optional<QString>("de");
    QTest::newRow("Arabic") << "ar" << std::optional<QString>("ar");
    QTest::newRow("System language removes the key") << "" << std::optional<QString>();
}

void TestLocalization::choiceIsStored()
{
    QFETCH(QString, choice);
    QFETCH(std::optional<QString>, stored);
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    // Starts from a code that none of the rows chooses, so each row is a real change and the
    // system row has a key to remove.
    preferences->setText("selected_locale", "en");

    LocaleController controller({}, nullptr);
    controller.setSystemLanguages({"en-US"});
    controller.load();
    // Made after load(), so the one signal counted below can only come from setLocale().
    QSignalSpy changed(&controller, &LocaleController::localeChanged);
    QVERIFY(controller.setLocale(choice));
    QCOMPARE(changed.size(), 1);
    // Following the system is stored as no entry at all, not as an empty text.
    QCOMPARE(preferences->getText("selected_locale"), stored);

    // The next start reads the same choice.
    LocaleController next({}, nullptr);
    next.setSystemLanguages({"en-US"});
    next.load();
    QCOMPARE(next.locale(), choice);
    // locale() gives the choice as made, empty for the system, while language() gives what it
    // leads to, here en from en-US.
    QCOMPARE(next.language(), choice.isEmpty() ? QStringLiteral("en") : choice);
}

void TestLocalization::failedWriteKeepsLocaleWithoutTelling()
{
    // With no preference store registered, the choice cannot be written.
    PlatformRegistry::instance().registerPreferenceStore(nullptr);
    LocaleController controller({}, nullptr);
    QSignalSpy changed(&controller, &LocaleController::localeChanged);
    QVERIFY(!controller.setLocale("de"));
    // The new locale is kept in memory although setLocale() returned false, but localeChanged is
    // not sent.
    QCOMPARE(controller.locale(), QString("de"));
    QCOMPARE(changed.size(), 0);
}

void TestLocalization::everyMessageIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("ar") << "ar";
    QTest::newRow("en") << "en";
}

void TestLocalization::everyMessageIsTranslated()
{
    // lupdate merges every text of the sources into a copy of the catalogue; any message
    // that comes out without a finished translation is missing from it.
    QFETCH(QString, language);
    const QString source = QStringLiteral(TAVRIN_SOURCE_DIR);
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("tavrin_%1.ts").arg(language));
    QVERIFY(QFile::copy(source + QStringLiteral("/src/l10n/tavrin_%1.ts").arg(language), copy));
    // QFile::copy takes over the permissions of the source, so a copy from a read-only tree could
    // not be updated by lupdate.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    // Scans the same kinds of source file for every language and writes the merged result back
    // into the scratch copy, leaving the catalogue in the source tree alone.
    lupdate.start(QStringLiteral(TAVRIN_LUPDATE), {"-silent", "-locations", "none", "-extensions",
                                                   "cpp,h,qml", source + "/src", "-ts", copy});
    // Also false when the program could not be started, so a missing lupdate fails the test here.
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);

    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    QStringList missing;
    const QDomNodeList messages = document.elementsByTagName("message");
    for (int i = 0; i < messages.size(); ++i) {
        const QDomElement message = messages.at(i).toElement();
        const QDomElement translation = message.firstChildElement("translation");
        const QString type = translation.attribute("type");
        // These are messages whose text is no longer in the sources, so they need no translation.
        if (type == QLatin1String("obsolete") || type == QLatin1String("vanished"))
            continue;
        // A text new to the catalogue is merged in as unfinished. An empty translation counts as
        // missing in English too, so the English catalogue must be filled in as well.
        if (type == QLatin1String("unfinished") || translation.text().isEmpty())
            missing << message.parentNode().firstChildElement("name").text() + ": " +
                           message.firstChildElement("source").text();
    }
    // The gaps are collected first, so one run names every missing message with its context.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
}

QTEST_GUILESS_MAIN(TestLocalization)
#include "test_localization.moc"
