#pragma once

#include <QQuickItem>
#include <QStringList>
#include <functional>

// Searches of the visual tree. Delegates of views, control contents and pages on a StackView
// are child items without being child objects, so QObject::findChild misses them.
namespace VisualTree {

// The first item, depth first from `root` itself, that `matches`; null when none does.
QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);
QQuickItem *findNamed(QQuickItem *root, const QString &objectName);

// The texts, under `root`, of the project's own text items that would read their text as markup
// (any format but plain text). Those of Qt's own controls are left out.
QStringList textsReadAsMarkup(QQuickItem *root);

} // namespace VisualTree
