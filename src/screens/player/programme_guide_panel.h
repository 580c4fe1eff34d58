#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The programme guide panel over the player: open or closed for now; its programmes and their
// request come with the panel itself.
class ProgrammeGuidePanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its programme guide panel.")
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
