#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The channel drawer over the player: open or closed for now; its list, search and automatic
// switch come with the drawer itself.
class ChannelDrawer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its channel drawer.")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    using QObject::QObject;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

signals:
    void openChanged();

private:
    bool m_open = false;
};
