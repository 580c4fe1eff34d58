#pragma once

#include "services/channel_catalog.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <memory>

// Entries of one catalogue handed from page to page: the whole catalogue or some of its
// positions in a given order. Copying it copies two pointers, so it passes through QML
// properties as a value without ever turning into script objects.
class ChannelSelection
{
    Q_GADGET
    Q_PROPERTY(int count READ count CONSTANT)

public:
    ChannelSelection();
    explicit ChannelSelection(SharedCatalog catalog);
    ChannelSelection(SharedCatalog catalog, QList<qsizetype> positions);

    static ChannelSelection fromEntries(const ChannelList &entries);

    int count() const;
    bool isEmpty() const { return count() == 0; }
    const SharedCatalog &catalog() const { return m_catalog; }
    // Whether it is the whole catalogue in its own order.
    bool isWhole() const { return !m_positions; }
    // The catalogue position of the selection's `index`th entry.
    qsizetype positionAt(int index) const;
    ChannelEntry entryAt(int index) const;
    QString textAt(int index, ChannelCatalog::Field field) const;
    ChannelList toList() const;

private:
    SharedCatalog m_catalog;
    // Null when the selection is the whole catalogue in its own order.
    std::shared_ptr<const QList<qsizetype>> m_positions;
};

Q_DECLARE_METATYPE(ChannelSelection)
