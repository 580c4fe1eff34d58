/*
 * Presents the pinned rows and the category folders after them as one flat list, so a folder's row
 * is its position plus the number of pinned rows. Each row has a key, the sentinel or the folder
 * name, and marking and comparing rows work on these keys. show() takes a new set of rows,
 * updating in place when the keys are unchanged and resetting the model otherwise.
 * setPinnedCount() changes a number without touching the other rows.
 */
#include "screens/browser/category_list_model.h"

#include <algorithm>

namespace {

const QColor kFolderColor(0xFF, 0xB3, 0x00); // amber

} // namespace

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    // The list has no tree below it, so a valid parent, which is one of its rows, has no children.
    return parent.isValid() ? 0 : count();
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const qsizetype row = index.row();
    const bool pinned = row < m_pinned.size();
    if (pinned) {
        const PinnedCategorySpec &spec = m_pinned.at(row);
        switch (role) {
        case KeyRole:
            return spec.sentinel;
        case LabelRole:
            return spec.label;
        case IconRole:
            return spec.icon;
        case ColorRole:
            return spec.color;
        case CountRole:
            return spec.count ? QVariant(*spec.count) : QVariant(-1);
        case PinnedRole:
            return true;
        case MarkedRole:
            return spec.sentinel == m_marked;
        default:
            return {};
        }
    }
    // Folder rows start after the pinned ones: with 3 pinned rows, row 5 is folder 2.
    const Folder &folder = m_folders.at(row - m_pinned.size());
    switch (role) {
    case KeyRole:
        return folder.name;
    case LabelRole:
        return TabIndex::categoryLabel(folder.name);
    case IconRole:
        return QStringLiteral("folder");
    case ColorRole:
        return kFolderColor;
    case CountRole:
        return folder.count;
    case PinnedRole:
        return false;
    case MarkedRole:
        return folder.name == m_marked;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {{KeyRole, "key"},      {LabelRole, "label"}, {IconRole, "iconName"},
            {ColorRole, "tint"},   {CountRole, "count"}, {PinnedRole, "pinned"},
            {MarkedRole, "marked"}};
}

// Compares keys only, in order; labels, icons, colours and counts may differ. std::equal with both
// ends given also compares the lengths, so an added or removed row makes the result false.
bool CategoryListModel::sameKeys(const QList<PinnedCategorySpec> &pinned,
                                 const QList<Folder> &folders) const
{
    return std::equal(pinned.begin(), pinned.end(), m_pinned.begin(), m_pinned.end(),
                      [](const PinnedCategorySpec &a, const PinnedCategorySpec &b) {
                          return a.sentinel == b.sentinel;
                      }) &&
           std::equal(folders.begin(), folders.end(), m_folders.begin(), m_folders.end(),
                      [](const Folder &a, const Folder &b) { return a.name == b.name; });
}

void CategoryListModel::show(QList<PinnedCategorySpec> pinned, QList<Folder> folders,
                             const QString &marked)
{
    // The same rows with another one marked (a category chosen beside its items), new counts
    // or captions: changed in place, so the list keeps its scroll and the row with the keys.
    if (count() > 0 && sameKeys(pinned, folders)) {
        m_pinned = std::move(pinned);
        m_folders = std::move(folders);
        m_marked = marked;
        // Without a list of roles the views reread all of them, which covers the mark, counts and
        // captions alike. The check for count() > 0 above makes both indexes real rows.
        emit dataChanged(index(0), index(count() - 1));
        return;
    }
    // Read before the lists are replaced. A model reset does not emit countChanged() by itself, so
    // the old number is needed to tell whether to do so.
    const int before = count();
    beginResetModel();
    m_pinned = std::move(pinned);
    m_folders = std::move(folders);
    m_marked = marked;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void CategoryListModel::setPinnedCount(const QString &sentinel, qsizetype count)
{
    for (int row = 0; row < m_pinned.size(); ++row) {
        PinnedCategorySpec &pinned = m_pinned[row];
        // An empty count never equals a number, so the first one set on a row is announced, while
        // setting the same number again notifies nobody.
        if (pinned.sentinel != sentinel || pinned.count == count)
            continue;
        pinned.count = count;
        emit dataChanged(index(row), index(row), {CountRole});
    }
}

QString CategoryListModel::keyAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return row < m_pinned.size() ? m_pinned.at(row).sentinel
                                 : m_folders.at(row - m_pinned.size()).name;
}

int CategoryListModel::markedRow() const
{
    // Searches from the top and stops at the first match, so pinned rows are looked at before
    // folders. A mark that matches no key leaves the loop without a result.
    for (int row = 0; row < count(); ++row)
        if (keyAt(row) == m_marked)
            return row;
    return -1;
}
