#pragma once

#include "support/stream_server.h"

#include <QObject>
#include <QThread>
#include <QUrl>

// A StreamServer serving from a thread of its own, as a remote server would: it never waits
// for what the program under measurement does on the GUI thread.
class StreamServerThread
{
public:
    explicit StreamServerThread(const QString &mediaDirectory, StreamServer::Faults faults = {});
    ~StreamServerThread();

    StreamServerThread(const StreamServerThread &) = delete;
    StreamServerThread &operator=(const StreamServerThread &) = delete;

    // The port is fixed once the server listens, so reading it from here is safe.
    QUrl url(const QString &path) const { return m_server->url(path); }

private:
    QThread m_thread;
    QObject m_home;
    StreamServer *m_server = nullptr;
};
