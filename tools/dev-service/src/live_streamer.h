#pragma once

#include <QString>
#include <atomic>
#include <httplib.h>

// Serves a media file as an endless live stream paced at real time, one ffmpeg per viewer.
class LiveStreamer
{
public:
    static constexpr int maxViewers = 8;

    explicit LiveStreamer(const QString &ffmpegPath);

    // Answers 503 when all viewer slots are taken.
    void stream(const QString &filePath, const QString &format, httplib::Response &response);
    // Ends all running streams so the server can shut down.
    void stopAll();

private:
    QString m_ffmpegPath;
    std::atomic<int> m_viewers{0};
    std::atomic<bool> m_stopping{false};
};
