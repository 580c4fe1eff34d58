/*
 * Streams a media file in an endless loop by copying the output of an ffmpeg process into a
 * chunked HTTP response. Each viewer takes a slot in a shared counter, and every way out of a
 * stream gives it back. The stop flag is seen by the running providers between reads.
 */
#include "live_streamer.h"

#include "child_process.h"
#include "json_reply.h"

#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr int serviceUnavailable = 503;
constexpr int pollIntervalMs = 500;
constexpr std::size_t chunkBytes = std::size_t{64} * 1024;
} // namespace

LiveStreamer::LiveStreamer(const QString &ffmpegPath) : m_ffmpegPath(ffmpegPath) {}

void LiveStreamer::stopAll()
{
    m_stopping = true;
}

void LiveStreamer::stream(const QString &filePath, const QString &format,
                          httplib::Response &response)
{
    // Counting before comparing keeps two simultaneous requests from both taking the last slot:
    // the ninth viewer makes 9, is refused and puts it back to 8. Without ffmpeg the count was
    // never raised, so it is not lowered.
    if (m_ffmpegPath.isEmpty() || ++m_viewers > maxViewers) {
        if (!m_ffmpegPath.isEmpty())
            --m_viewers;
        JsonReply::sendError(response, serviceUnavailable,
                             QStringLiteral("Too many live viewers or no ffmpeg"));
        return;
    }
    auto process = std::make_shared<ChildProcess>();
    const bool started =
        process->start({m_ffmpegPath.toStdString(), "-nostdin", "-loglevel", "error", "-re",
                        "-stream_loop", "-1", "-i", filePath.toStdString(), "-map", "0", "-c",
                        "copy", "-f", format.toStdString(), "pipe:1"});
    if (!started) {
        --m_viewers;
        JsonReply::sendError(response, serviceUnavailable,
                             QStringLiteral("Could not start the live stream"));
        return;
    }
    const std::string contentType =
        format == QLatin1String("matroska") ? "video/x-matroska" : "video/mp2t";
    response.set_chunked_content_provider(
        contentType,
        [this, process](size_t, httplib::DataSink &sink) {
            if (m_stopping)
                return false;
            pollfd descriptor{process->outputDescriptor(), POLLIN, 0};
            // Nothing to read yet: returning true keeps the stream open and gets the provider
            // called again, so the stop flag is looked at about twice a second even when ffmpeg is
            // silent.
            if (poll(&descriptor, 1, pollIntervalMs) <= 0)
                return true;
            char buffer[chunkBytes];
            const ssize_t count = read(process->outputDescriptor(), buffer, sizeof buffer);
            if (count <= 0) {
                sink.done();
                return true;
            }
            return sink.write(buffer, static_cast<size_t>(count));
        },
        [this, process](bool) {
            process->stop();
            --m_viewers;
        });
}
