#pragma once

#include "live_streamer.h"

#include <QString>
#include <httplib.h>

class Database;

// Demo media: live channels as endless streams, movies and episodes as files with range support,
// and logos.
class MediaRoutes
{
public:
    MediaRoutes(Database &database, const QString &mediaDir, LiveStreamer &streamer);

    void registerOn(httplib::Server &server);

private:
    void live(const httplib::Request &request, httplib::Response &response);
    void file(const httplib::Request &request, httplib::Response &response);
    void logo(const httplib::Request &request, httplib::Response &response);
    void sendFile(const QString &path, const std::string &contentType, httplib::Response &response);

    Database &m_database;
    QString m_mediaDir;
    LiveStreamer &m_streamer;
};
