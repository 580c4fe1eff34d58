/*
 * Checks that entries without a category get a folder of their own, with a translated label, even
 * when the provider has a category called "General". Entries pass through a catalogue and a tab
 * index into the list model, whose labels, counts and keys are compared for each language.
 */
#include "l10n/app_localizations.h"
#include "screens/browser/category_list_model.h"
#include "screens/browser/tab_index.h"
#include "services/channel_catalog.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QtTest>

namespace {

// A null category leaves the field out, while an empty one stores an empty text. Both kinds belong
// in the folder without a category.
ChannelEntry live(const QString &name, const QString &category)
{
    QJsonObject entry{{"name", name}, {"url", "http://s/" + name}, {"contentType", "live"}};
    if (!category.isNull())
        entry.insert("category", category);
    return entry;
}

// A provider that names one of its categories "General" next to entries that have none.
const ChannelList kEntries{live("One", "General"), live("Two", QString()), live("Three", ""),
                           live("Four", "News"), live("Five", "General")};

} // namespace

class TestCategoryFolders : public QObject
{
    Q_OBJECT

private slots:
    void uncategorizedFolderIsApartAndTranslated_data();
    void uncategorizedFolderIsApartAndTranslated();
};

void TestCategoryFolders::uncategorizedFolderIsApartAndTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("labels");
    // Each label is the folder's name and its number of entries. In English the two folders look
    // the same, so only their keys tell them apart.
    QTest::newRow("en") << "en" << QStringList{"General:2", "General:2", "News:1"};
    QTest::newRow("de") << "de" << QStringList{"General:2", "Allgemein:2", "News:1"};
    QTest::newRow("ar") << "ar" << QStringList{"General:2", "عام:2", "News:1"};
}

void TestCategoryFolders::uncategorizedFolderIsApartAndTranslated()
{
    QFETCH(QString, language);
    QFETCH(QStringList, labels);
    const std::unique_ptr<AppLocalizations> localizations =
        AppLocalizations::lookupAppLocalizations(language);
    // A language may come without a translator, hence the check. The localizations object is kept
    // until the translator has been removed again.
    if (localizations->translator())
        QCoreApplication::installTranslator(localizations->translator());

    const SharedCatalog catalog = ChannelCatalog::fromEntries(kEntries);
    const TabIndex index(catalog, {0, 1, 2, 3, 4}, false);
    CategoryListModel model;
    model.show({}, index.categories(SortView::Provider), QString());

    QStringList shown;
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        shown << model.data(at, CategoryListModel::LabelRole).toString() + ':' +
                     QString::number(model.data(at, CategoryListModel::CountRole).toInt());
        keys << model.data(at, CategoryListModel::KeyRole).toString();
    }
    QCOMPARE(shown, labels);
    // The provider's "General" keeps its own entries; the folder without a category its own.
    QCOMPARE(keys.at(0), QString("General"));
    // The key is the same in each language; only the label is translated.
    QCOMPARE(keys.at(1), QString::fromLatin1(TabIndex::kUncategorized));
    // Positions in the catalogue: "One" and "Five" name the category, while "Two" and "Three" have
    // none or an empty one.
    QCOMPARE(index.entriesIn("General", SortView::Provider), (QList<qsizetype>{0, 4}));
    QCOMPARE(index.entriesIn(keys.at(1), SortView::Provider), (QList<qsizetype>{1, 2}));

    // Otherwise the next row would still be translated by this one's language.
    if (localizations->translator())
        QCoreApplication::removeTranslator(localizations->translator());
}

QTEST_MAIN(TestCategoryFolders)
#include "test_category_folders.moc"
