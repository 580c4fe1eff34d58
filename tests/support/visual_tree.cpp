#include "support/visual_tree.h"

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
