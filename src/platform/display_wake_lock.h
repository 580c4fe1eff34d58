#pragma once

#include <QObject>

// Keeps the display awake while held, through the desktop's screensaver service
// (org.freedesktop.ScreenSaver). All locks of the process share one inhibition: the first lock
// held asks for it, the last one let go ends it. A desktop without the service is left alone.
class DisplayWakeLock : public QObject
{
    Q_OBJECT
public:
    explicit DisplayWakeLock(QObject *parent = nullptr);
    ~DisplayWakeLock() override;

    void setHeld(bool held);
    bool isHeld() const { return m_held; }

private:
    bool m_held = false;
};
