#pragma once

#include <QThread>
#include <functional>
#include <semaphore>

class QNetworkAccessManager;

// The thread every exchange with the service runs on, with its own network access manager:
// a reply's bytes are taken in there as they arrive, so a channel list of 50 MB and more never
// holds up the window while it comes in. Started on first use, stopped with the application.
class ServiceNetworkThread : public QThread
{
public:
    static ServiceNetworkThread &instance();

    // Runs `work` on this thread with its manager; returns at once.
    void post(std::function<void(QNetworkAccessManager &)> work);

    ~ServiceNetworkThread() override;

protected:
    void run() override;

private:
    explicit ServiceNetworkThread(QObject *parent);

    QNetworkAccessManager *m_manager = nullptr;
    std::binary_semaphore m_managerReady{0};
};
