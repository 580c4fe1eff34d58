#pragma once

#include "player/playback_timer.h"
#include "screens/player/entry_navigation.h"
#include "screens/player/progress_saver.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

// The watch progress of the playing entry: saved every 10 seconds while a movie or an episode
// plays, saved at once on request, and the stored position to resume from once the new stream
// tells its duration. It holds no engine: positions come in, seeks go out.
class ProgressKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSaveInterval{10000};

    explicit ProgressKeeper(std::unique_ptr<PlaybackTimer> timer = nullptr,
                            QObject *parent = nullptr);
    ~ProgressKeeper() override;

    void setEntryKind(const QString &contentType, qint64 playlistId);
    bool isLive() const { return m_saver.isLive(); }
    const ProgressSaver &saver() const { return m_saver; }
    // A live channel was opened or switched to: it goes to the recently watched.
    void recordLiveView(const EntryNavigation &entries) const;

    // Starts the periodic saving (nothing for live pages).
    void start();
    void stop();
    bool hasActiveTimer() const { return m_timer->isActive(); }

    // A new stream of `url` opens: its stored position waits for the duration.
    void expectResume(const QString &url);
    void forgetResume() { m_pendingResume.reset(); }
    // libmpv takes a seek only once the file is loaded, which a known duration tells.
    void durationKnown(double durationSeconds);

signals:
    // Time for a periodic save: the engine bridge answers with what plays.
    void saveDue();
    void resumeRequested(std::chrono::seconds position, const QString &message);

private:
    std::unique_ptr<PlaybackTimer> m_timer;
    ProgressSaver m_saver;
    std::optional<std::chrono::seconds> m_pendingResume;
};
