/*
 * Serves demo media over HTTP, either as live streams or as plain files. The live, movie and
 * series routes turn the id in the path into a stored file name through the database, while logos
 * are found by name. Live channels are handed to the streamer; the other routes meet in sendFile,
 * which sends the file piece by piece from disk. An unknown id or an absent file is answered with
 * a 404.
 */
#include "media_routes.h"

#include "database.h"
#include "json_reply.h"

#include <QFileInfo>
#include <fstream>
#include <memory>

namespace {

constexpr int notFound = 404;
constexpr std::size_t chunkBytes = std::size_t{64} * 1024;

std::string contentTypeFor(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    if (fileName.endsWith(QLatin1String(".mkv")))
        return "video/x-matroska";
    if (fileName.endsWith(QLatin1String(".png")))
        return "image/png";
    return "video/mp2t";
}

} // namespace

MediaRoutes::MediaRoutes(Database &database, const QString &mediaDir, LiveStreamer &streamer)
    : m_database(database), m_mediaDir(mediaDir), m_streamer(streamer)
{}

void MediaRoutes::registerOn(httplib::Server &server)
{
    // The path only selects a catalogue row; file names come from the database, never from the
    // request.
    server.Get(R"(/live/[^/]+/[^/]+/(\d{1,12})\.(ts|mkv))",
               [this](const httplib::Request &request, httplib::Response &response) {
                   live(request, response);
               });
    server.Get(R"(/(movie|series)/[^/]+/[^/]+/(\d{1,12})\.(mp4|mkv))",
               [this](const httplib::Request &request, httplib::Response &response) {
                   file(request, response);
               });
    server.Get(R"(/logos/([a-z0-9_]{1,40}\.png))",
               [this](const httplib::Request &request, httplib::Response &response) {
                   logo(request, response);
               });
}

void MediaRoutes::live(const httplib::Request &request, httplib::Response &response)
{
    // The first group is the channel id. The extension asked for is not used: the stream format
    // follows the stored file's own extension.
    const std::optional<QString> fileName = m_database.mediaFile(
        QStringLiteral("live"), QString::fromStdString(request.matches[1].str()));
    if (!fileName) {
        JsonReply::sendError(response, notFound, QStringLiteral("No such live channel"));
        return;
    }
    const QString format = fileName->endsWith(QLatin1String(".mkv")) ? QStringLiteral("matroska")
                                                                     : QStringLiteral("mpegts");
    m_streamer.stream(m_mediaDir + QLatin1Char('/') + *fileName, format, response);
}

void MediaRoutes::file(const httplib::Request &request, httplib::Response &response)
{
    // The first group doubles as the catalogue kind, so /movie/a/b/42.mp4 looks up "movie" and
    // "42". The two middle segments are matched but not captured.
    const std::optional<QString> fileName =
        m_database.mediaFile(QString::fromStdString(request.matches[1].str()),
                             QString::fromStdString(request.matches[2].str()));
    if (!fileName) {
        JsonReply::sendError(response, notFound, QStringLiteral("No such title"));
        return;
    }
    sendFile(m_mediaDir + QLatin1Char('/') + *fileName, contentTypeFor(*fileName), response);
}

void MediaRoutes::logo(const httplib::Request &request, httplib::Response &response)
{
    // Here the name does come from the request. The route's pattern admits no slash and no dot
    // besides the one in ".png", which keeps the path inside the logos directory.
    const QString fileName = QString::fromStdString(request.matches[1].str());
    sendFile(m_mediaDir + QStringLiteral("/logos/") + fileName, contentTypeFor(fileName), response);
}

void MediaRoutes::sendFile(const QString &path, const std::string &contentType,
                           httplib::Response &response)
{
    const QFileInfo info(path);
    // Shared ownership keeps the file open after this method returns, since the server calls the
    // provider later, and lets the provider be copied as std::function requires.
    auto stream = std::make_shared<std::ifstream>(path.toStdString(), std::ios::binary);
    // Opening alone is not enough of a test, because a directory can be opened as a stream on some
    // platforms.
    if (!info.isFile() || !*stream) {
        JsonReply::sendError(response, notFound,
                             QStringLiteral("Media file missing; restart the service with --demo"));
        return;
    }
    response.set_header("Accept-Ranges", "bytes");
    // A length-aware provider lets the server answer Range requests with only the asked bytes.
    response.set_content_provider(
        static_cast<size_t>(info.size()), contentType,
        [stream](size_t offset, size_t length, httplib::DataSink &sink) {
            char buffer[chunkBytes];
            // A read that reached the end of the file leaves the fail bit set, and seekg would
            // then do nothing.
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(offset));
            // One call sends at most 64 KiB and the server asks again for the rest: of 100000
            // bytes the first call sends 65536, the next starts at that offset with 34464 left.
            const std::streamsize wanted =
                static_cast<std::streamsize>(std::min(length, sizeof buffer));
            stream->read(buffer, wanted);
            const std::streamsize got = stream->gcount();
            // Returning false aborts the response, which also covers a file that became shorter
            // after its size was taken.
            return got > 0 && sink.write(buffer, static_cast<size_t>(got));
        });
}
