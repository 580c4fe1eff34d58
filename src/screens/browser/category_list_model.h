#pragma once

#include "screens/browser/tab_index.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One pinned row of the category page: choosing it puts `sentinel` into the selected category.
struct PinnedCategorySpec
{
    QColor color;
    std::optional<qsizetype> count;
    QString icon; // Material icon name
    QString label;
    QString sentinel;
};

// The category page: the pinned rows, then one row per category with its number of entries.
class CategoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Folder = TabIndex::Category;

    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        IconRole,
        ColorRole,
        CountRole, // -1 when the row shows no number
        PinnedRole,
        MarkedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_pinned.size() + m_folders.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<PinnedCategorySpec> pinned, QList<Folder> folders, const QString &marked);
    // The number on one pinned row, changed in place.
    void setPinnedCount(const QString &sentinel, qsizetype count);
    QString keyAt(int row) const;
    // The row that is drawn marked, or -1.
    Q_INVOKABLE int markedRow() const;

signals:
    void countChanged();

private:
    bool sameKeys(const QList<PinnedCategorySpec> &pinned, const QList<Folder> &folders) const;

    QList<PinnedCategorySpec> m_pinned;
    QList<Folder> m_folders;
    QString m_marked;
};
