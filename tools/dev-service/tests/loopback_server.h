#pragma once

#include <httplib.h>
#include <string>
#include <thread>

// An HTTP server on a free loopback port, running on its own thread, for stand-ins inside tests.
class LoopbackServer
{
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    httplib::Server &routes() { return m_server; }
    // Starts serving the routes registered so far.
    void start();
    void stop();
    int port() const { return m_port; }
    std::string url(const std::string &path) const;
    // A loopback port that nothing listens on, so connecting to it is refused at once.
    static int closedPort();

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};
