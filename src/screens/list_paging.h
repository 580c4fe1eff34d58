#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where Page Up, Page Down, Home and End move the current row of a long list or grid.
class ListPaging : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The row `key` moves to from `current` among `count` rows, `rowsPerPage` of them in view
    // at once; -1 for any other key, or for an empty list.
    Q_INVOKABLE static int target(int key, int current, int count, int rowsPerPage);
};
