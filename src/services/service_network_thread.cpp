/*
 * Starts one thread on first use and queues work to the network manager living on it. instance()
 * returns only once run() has published the manager, so post() can use it at once.
 */
#include "services/service_network_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QPointer>

ServiceNetworkThread::ServiceNetworkThread(QObject *parent) : QThread(parent)
{
    setObjectName(QStringLiteral("service network"));
}

ServiceNetworkThread &ServiceNetworkThread::instance()
{
    static QPointer<ServiceNetworkThread> running;
    if (!running) {
        // Owned by the application, so it stops before the application is gone.
        running = new ServiceNetworkThread(QCoreApplication::instance());
        running->start();
        running->m_managerReady.acquire();
    }
    return *running;
}

void ServiceNetworkThread::post(std::function<void(QNetworkAccessManager &)> work)
{
    QNetworkAccessManager *manager = m_manager;
    // The manager is the context because it lives on the new thread, whereas this QThread object
    // belongs to the thread that created it.
    QMetaObject::invokeMethod(
        manager, [manager, work = std::move(work)] { work(*manager); }, Qt::QueuedConnection);
}

ServiceNetworkThread::~ServiceNetworkThread()
{
    // quit() ends exec() in run(); wait() is needed because destroying a running QThread aborts
    // the program.
    quit();
    wait();
}

void ServiceNetworkThread::run()
{
    QNetworkAccessManager manager;
    m_manager = &manager;
    m_managerReady.release();
    exec();
}
