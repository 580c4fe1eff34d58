#pragma once

#include <QString>
#include <httplib.h>
#include <optional>

class Database;

// The small web control panel: sign in with device id and password, or with a QR link, and see the
// playlists.
class PanelRoutes
{
public:
    explicit PanelRoutes(Database &database);

    void registerOn(httplib::Server &server);

private:
    void showPanel(const httplib::Request &request, httplib::Response &response);
    void signIn(const httplib::Request &request, httplib::Response &response);
    void signInWithQr(const httplib::Request &request, httplib::Response &response);
    void signOut(const httplib::Request &request, httplib::Response &response);

    std::optional<QString> sessionDevice(const httplib::Request &request);
    void startSession(const QString &deviceId, httplib::Response &response);
    void sendLoginPage(httplib::Response &response, const QString &notice, int status);
    void sendPlaylistsPage(const QString &deviceId, httplib::Response &response);

    Database &m_database;
};
