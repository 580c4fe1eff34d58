/*
 * Walks a Qt Quick item tree recursively through childItems(), either stopping at the first item a
 * predicate accepts or gathering the texts that pass a filter. The lookup by name is the predicate
 * search with an object name comparison.
 */
#include "support/visual_tree.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {

// Qt's Text.PlainText.
constexpr int kPlainText = 0;

bool isOwnText(QQuickItem *item)
{
    if (!item->inherits("QQuickText"))
        return false;
    // An item's QML context carries the URL of the document that created it, which tells the
    // project's texts from those inside Qt's controls.
    const QQmlContext *context = qmlContext(item);
    return context &&
           context->baseUrl().toString().startsWith(QLatin1String("qrc:/qt/qml/Tavrin/"));
}

void collectMarkupTexts(QQuickItem *item, QStringList &texts)
{
    if (isOwnText(item) && item->property("textFormat").toInt() != kPlainText)
        texts << item->property("text").toString();
    for (QQuickItem *child : item->childItems())
        collectMarkupTexts(child, texts);
}

} // namespace

QQuickItem *VisualTree::find(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = find(child, matches))
            return found;
    return nullptr;
}

QQuickItem *VisualTree::findNamed(QQuickItem *root, const QString &objectName)
{
    return find(root, [&](QQuickItem *item) { return item->objectName() == objectName; });
}

QStringList VisualTree::textsReadAsMarkup(QQuickItem *root)
{
    QStringList texts;
    if (root)
        collectMarkupTexts(root, texts);
    return texts;
}
