/*
 * Creates and deletes a StreamServer on a worker thread by running both steps through m_home,
 * which lives there.
 */
#include "support/stream_server_thread.h"

StreamServerThread::StreamServerThread(const QString &mediaDirectory, StreamServer::Faults faults)
{
    m_thread.start();
    m_home.moveToThread(&m_thread);
    // Blocking keeps the captured references valid and guarantees that m_server is set when the
    // constructor returns.
    QMetaObject::invokeMethod(
        &m_home,
        [&] {
            m_server = new StreamServer(mediaDirectory);
            m_server->setFaults(faults);
        },
        Qt::BlockingQueuedConnection);
}

StreamServerThread::~StreamServerThread()
{
    // The deletion needs the thread's event loop, so it must come before quit().
    QMetaObject::invokeMethod(
        &m_home, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
