/*
 * Checks that web font files are left out of the fonts offered to the program while TrueType and
 * OpenType files stay. Each row copies one real TrueType font under several names into a scratch
 * directory and points fontconfig at it through FONTCONFIG_FILE. The fonts are then listed twice,
 * first from a plain configuration and then from the current one after FontConfiguration has
 * changed it. The variable has to be set before either configuration is loaded.
 */
#include "platform/font_configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <fontconfig/fontconfig.h>

namespace {

// The files of the fonts a configuration offers, by name.
QStringList offeredFiles(FcConfig *config)
{
    // An empty pattern matches every font, and the object set limits the answer to the file path.
    FcPattern *all = FcPatternCreate();
    FcObjectSet *fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(config, all, fields);
    QStringList files;
    for (int index = 0; fonts && index < fonts->nfont; ++index) {
        FcChar8 *file = nullptr;
        // The path handed out still belongs to the pattern: it is not freed here, and it is copied
        // before the font set is destroyed.
        if (FcPatternGetString(fonts->fonts[index], FC_FILE, 0, &file) == FcResultMatch)
            files << QFileInfo(QString::fromUtf8(reinterpret_cast<const char *>(file))).fileName();
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    // Fontconfig promises no order, so the names are sorted, and the offered column of the rows
    // must be sorted too.
    files.sort();
    return files;
}

// Any TrueType font this machine has, to copy into a fixture.
QString someTrueTypeFile()
{
    // A configuration of its own, destroyed below, so the current one is not touched by the
    // search.
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *trueType = FcPatternBuild(nullptr, FC_FONTFORMAT, FcTypeString, "TrueType",
                                         FC_SCALABLE, FcTypeBool, FcTrue, nullptr);
    FcObjectSet *fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(config, trueType, fields);
    QString found;
    for (int index = 0; fonts && index < fonts->nfont && found.isEmpty(); ++index) {
        FcChar8 *file = nullptr;
        // The format alone is not enough, since a font collection can be reported as TrueType too;
        // the name ending picks a plain font file.
        if (FcPatternGetString(fonts->fonts[index], FC_FILE, 0, &file) == FcResultMatch &&
            QString::fromUtf8(reinterpret_cast<const char *>(file)).endsWith(".ttf"))
            found = QString::fromUtf8(reinterpret_cast<const char *>(file));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(trueType);
    FcConfigDestroy(config);
    return found;
}

} // namespace

class TestFontConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void leavesOutWebFontCopies_data();
    void leavesOutWebFontCopies();
};

void TestFontConfiguration::leavesOutWebFontCopies_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("TrueType with its WOFF2 copy")
        << QStringList{"Icons.ttf", "Icons.woff2"} << QStringList{"Icons.ttf"};
    QTest::newRow("TrueType with WOFF and WOFF2 copies")
        << QStringList{"Icons.ttf", "Icons.woff", "Icons.woff2"} << QStringList{"Icons.ttf"};
    // Sans.ttf comes first in the second list because the result is sorted by name, not by order
    // of installation.
    QTest::newRow("OpenType and TrueType fonts are all kept")
        << QStringList{"Serif.otf", "Sans.ttf"} << QStringList{"Sans.ttf", "Serif.otf"};
    // The price of the rule: a font installed only as a web font is not offered.
    QTest::newRow("a font only in WOFF2") << QStringList{"Only.woff2"} << QStringList{};
}

// Fonts are looked for in a fixture directory of the test's own (copies of one TrueType file
// under the names of each row: fontconfig reads a font by its contents, the rule goes by name).
void TestFontConfiguration::leavesOutWebFontCopies()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, offered);
    const QString source = someTrueTypeFile();
    if (source.isEmpty())
        QSKIP("no TrueType font on this machine to copy");
    QTemporaryDir scratch;
    const QString fonts = scratch.filePath("fonts");
    QVERIFY(QDir().mkpath(fonts));
    for (const QString &name : installed)
        QVERIFY(QFile::copy(source, fonts + '/' + name));
    const QString configFile = scratch.filePath("fonts.conf");
    QFile config(configFile);
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Names only the fixture directory, so the machine's fonts cannot appear in the result, and
    // keeps the cache in the scratch directory as well.
    config.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir>"
                                "<cachedir>%2</cachedir></fontconfig>")
                     .arg(fonts, scratch.filePath("cache"))
                     .toUtf8());
    // The text must be on disk before fontconfig opens the file by name.
    config.close();
    qputenv("FONTCONFIG_FILE", configFile.toLocal8Bit());
    // Runs on every way out, including a failed check, which returns early. Otherwise the next row
    // would look for its source font through a configuration in a directory already removed.
    const auto restore = qScopeGuard([] { qunsetenv("FONTCONFIG_FILE"); });

    FcConfig *plain = FcInitLoadConfigAndFonts();
    // Without the rule all the copies are offered, three in the second row, so a shorter list
    // further down can only come from the rule.
    QCOMPARE(offeredFiles(plain).size(), installed.size());
    FcConfigDestroy(plain);

    QVERIFY(FontConfiguration::leaveOutWebFontCopies());
    // The rule takes effect on the current configuration. Fontconfig owns that one, so it is not
    // destroyed here.
    QCOMPARE(offeredFiles(FcConfigGetCurrent()), offered);
}

QTEST_GUILESS_MAIN(TestFontConfiguration)
#include "test_font_configuration.moc"
