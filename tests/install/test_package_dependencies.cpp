// What the program loads at run time without linking it (libmpv, libsecret, the QML modules
// and the fonts the interface names) must come with the Debian package: dpkg-shlibdeps sees only
// linked libraries, so each one's package has to be in the Depends list CMake writes for CPack.
// Each file is found on this machine as the program finds it, and dpkg tells whose it is.

#include "player/mpv_library.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace {

// The interface's own module, built with the program.
const QString kOwnModule = QStringLiteral("Tavrin");

// Every package the Depends field names, alternatives included, without version constraints.
QSet<QString> declaredPackages()
{
    QFile file(QStringLiteral(TAVRIN_PACKAGE_DEPENDS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> packages;
    const QString field = QString::fromUtf8(file.readAll());
    for (const QString &alternatives : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (QString package : alternatives.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            package = package.section(QLatin1Char('('), 0, 0).trimmed();
            if (!package.isEmpty())
                packages.insert(package);
        }
    }
    return packages;
}

// The installed package a file belongs to, by its real path (links and the merged /lib
// resolved, as dpkg records it); empty when no package has it.
QString owningPackage(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return {};
    QProcess query;
    query.start(QStringLiteral("dpkg-query"), {QStringLiteral("--search"), file});
    if (!query.waitForFinished(30'000) || query.exitCode() != 0)
        return {};
    // "libmpv2:amd64: /usr/lib/x86_64-linux-gnu/libmpv.so.2.0.0"
    const QString line = QString::fromUtf8(query.readAllStandardOutput()).section(u'\n', 0, 0);
    return line.section(QStringLiteral(": "), 0, 0).section(u':', 0, 0).trimmed();
}

// The file of a loaded shared library that holds a symbol.
QString fileHolding(const void *symbol)
{
    Dl_info info{};
    if (!symbol || dladdr(symbol, &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

QStringList interfaceSources()
{
    QStringList sources;
    QDirIterator files(QStringLiteral(TAVRIN_SOURCE_DIR "/src/qml"), {QStringLiteral("*.qml")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        sources << files.next();
    return sources;
}

QStringList matchesIn(const QStringList &files, const QRegularExpression &pattern)
{
    QStringList found;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = pattern.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            found << matches.next().captured(1);
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TestPackageDependencies : public QObject
{
    Q_OBJECT

private:
    QSet<QString> m_declared;

    // Empty when the package of what was found is among the declared dependencies, otherwise
    // what is wrong.
    QString undeclared(const QString &what, const QString &file) const
    {
        const QString package = owningPackage(file);
        if (package.isEmpty())
            return QStringLiteral("%1: no installed package has \"%2\"").arg(what, file);
        if (!m_declared.contains(package))
            return QStringLiteral("%1 comes from %2 (%3), which the package's Depends does not "
                                  "name")
                .arg(what, package, file);
        return {};
    }

private slots:
    void initTestCase()
    {
        m_declared = declaredPackages();
        QVERIFY2(!m_declared.isEmpty(), "no Depends list at " TAVRIN_PACKAGE_DEPENDS);
    }

    // The media engine, loaded by the name the player's loader asks for.
    void mediaEngineLibrary()
    {
        const QString problem = MpvLibrary::load();
        QVERIFY2(problem.isEmpty(),
                 qPrintable(MpvLibrary::fileName() + QStringLiteral(": ") + problem));
        const QString missing = undeclared(
            MpvLibrary::fileName(), fileHolding(MpvLibrary::symbol("mpv_client_api_version")));
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // QtKeychain talks to the Secret Service through libsecret, which it loads by this name
    // (QLibrary "secret-1", version 0) instead of linking it; without it only KWallet can keep
    // the device's sign-in.
    void keychainLibrary()
    {
        QLibrary secret(QStringLiteral("secret-1"), 0);
        QVERIFY2(secret.load(), qPrintable(secret.errorString()));
        const QString missing =
            undeclared(secret.fileName(), fileHolding(reinterpret_cast<const void *>(
                                              secret.resolve("secret_password_lookup_sync"))));
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // The modules the interface imports, and those their qmldir files import in turn. A module
    // reached that way without a qmldir of its own is built into a linked Qt library.
    void qmlModules()
    {
        const QString qmlDirectory = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
        const QRegularExpression importLine(QStringLiteral(R"(^import\s+([A-Za-z][\w.]*))"),
                                            QRegularExpression::MultilineOption);
        const QRegularExpression qmldirImport(QStringLiteral(R"(^(?:import|depends)\s+([\w.]+))"),
                                              QRegularExpression::MultilineOption);
        QStringList direct = matchesIn(interfaceSources(), importLine);
        direct.removeAll(kOwnModule);
        QVERIFY(!direct.isEmpty());
        QStringList pending = direct;
        QSet<QString> seen(direct.cbegin(), direct.cend());
        while (!pending.isEmpty()) {
            const QString module = pending.takeFirst();
            const QString qmldir = qmlDirectory + QLatin1Char('/') +
                                   QString(module).replace(u'.', u'/') + QStringLiteral("/qmldir");
            if (!QFileInfo::exists(qmldir)) {
                QVERIFY2(!direct.contains(module),
                         qPrintable(QStringLiteral("the interface imports %1, which is not "
                                                   "installed at %2")
                                        .arg(module, qmlDirectory)));
                continue;
            }
            const QString missing = undeclared(QStringLiteral("QML module ") + module, qmldir);
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
            for (const QString &next : matchesIn({qmldir}, qmldirImport)) {
                if (!seen.contains(next)) {
                    seen.insert(next);
                    pending << next;
                }
            }
        }
    }

    // The font families the interface names: without its font, an icon of ligatures shows
    // its name as text.
    void namedFonts()
    {
        const QRegularExpression familyLine(QStringLiteral("font\\.family:\\s*\"([^\"]+)\""));
        const QStringList families = matchesIn(interfaceSources(), familyLine);
        QVERIFY(!families.isEmpty());
        FcConfig *config = FcInitLoadConfigAndFonts();
        QVERIFY(config);
        const auto release = qScopeGuard([config] { FcConfigDestroy(config); });
        for (const QString &family : families) {
            FcPattern *pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern *match = FcFontMatch(config, pattern, &result);
            FcPatternDestroy(pattern);
            FcChar8 *matchedFamily = nullptr;
            FcChar8 *file = nullptr;
            QString found;
            QString path;
            if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                found = QString::fromUtf8(reinterpret_cast<const char *>(matchedFamily));
                path = QString::fromUtf8(reinterpret_cast<const char *>(file));
            }
            if (match)
                FcPatternDestroy(match);
            // fontconfig answers with some other family when the one asked for is missing.
            QVERIFY2(found.compare(family, Qt::CaseInsensitive) == 0,
                     qPrintable(QStringLiteral("font %1 is not installed (fontconfig offers %2)")
                                    .arg(family, found)));
            const QString missing = undeclared(QStringLiteral("font ") + family, path);
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
        }
    }
};

QTEST_GUILESS_MAIN(TestPackageDependencies)
#include "test_package_dependencies.moc"
