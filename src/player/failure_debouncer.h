#pragma once

#include "player/playback_timer.h"

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

// Gathers the engine's error lines into failures. libmpv reports one failure in several lines
// (the HTTP status as a warning, then "Failed to open", then the end of the file, some of them
// after the end-file event), so every line arriving within the window after the first one joins
// the same failure, and the classifier sees all of them. When the window closes while the
// engine plays again, the lines were a hiccup and are dropped.
class FailureDebouncer : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWindow{800};
    // The failure text of a live stream that ended: a live source never finishes by itself.
    static constexpr auto kLiveStreamEndedText = "live stream ended before it was stopped";

    using PlayingProbe = std::function<bool()>;

    explicit FailureDebouncer(PlayingProbe isPlaying,
                              std::unique_ptr<PlaybackTimer> timer = nullptr,
                              QObject *parent = nullptr);
    ~FailureDebouncer() override;

    void addError(const QString &line);
    // The end of a live stream is a failure even though the engine stopped playing cleanly.
    void addLiveStreamEnd();
    // Forgets the pending lines (the engine is being replaced).
    void clear();
    bool isPending() const { return m_timer->isActive(); }

signals:
    // All lines of one failure, one per line.
    void failed(const QString &text);

private:
    void addLine(const QString &line);
    void closeWindow();

    PlayingProbe m_isPlaying;
    std::unique_ptr<PlaybackTimer> m_timer;
    QStringList m_lines;
    bool m_liveStreamEnded = false;
};
