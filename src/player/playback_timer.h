#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// The timer the player's failure detectors run on. Tests put in a subclass driven by a clock of
// their own, so back-off and debounce decisions are checked without waiting.
class PlaybackTimer : public QObject
{
    Q_OBJECT
public:
    explicit PlaybackTimer(QObject *parent = nullptr);
    ~PlaybackTimer() override;

    // Starts or restarts the timer; `periodic` keeps it firing every `interval`.
    virtual void start(std::chrono::milliseconds interval, bool periodic = false);
    virtual void stop();
    virtual bool isActive() const;

signals:
    void timeout();

private:
    QTimer m_timer;
};
