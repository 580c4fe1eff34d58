/*
 * Runs two checks one after the other and publishes each outcome through changed(): the time to
 * resolve the host, then the time until a request to the base address has finished. run() drives
 * both as a coroutine, while the static helpers touch no member and return an empty optional for a
 * failure. m_running covers the whole run and keeps a second one from starting.
 */
#include "screens/settings/network_diagnostics_screen_state.h"

#include "screens/settings/host_lookup.h"
#include "services/api_service.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

NetworkDiagnosticsScreenState::NetworkDiagnosticsScreenState(QObject *parent) : QObject(parent) {}

QString NetworkDiagnosticsScreenState::hostOf(const QString &baseUrl)
{
    // Strict parsing makes malformed text invalid instead of repairing it.
    const QUrl url(baseUrl, QUrl::StrictMode);
    return url.isValid() ? url.host() : baseUrl;
}

void NetworkDiagnosticsScreenState::runDiagnostics()
{
    if (m_running)
        return;
    // The coroutine sets m_running before its first wait, so a second call already meets the guard
    // above.
    run();
}

QCoro::Task<std::optional<int>> NetworkDiagnosticsScreenState::resolveTime(QString host)
{
    QElapsedTimer clock;
    clock.start();
    const QHostInfo info = co_await HostLookup::resolve(host);
    // An address can parse and still have no host part; that counts as a failure whatever the
    // resolver answers.
    if (host.isEmpty() || info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        co_return std::nullopt;
    co_return int(clock.elapsed());
}

QCoro::Task<std::optional<int>> NetworkDiagnosticsScreenState::requestTime(QUrl url)
{
    // The reply may finish inside a timer's signal or inside abort(): everything it could be
    // running in is released later, never while the coroutine resumes.
    auto *client = new QNetworkAccessManager;
    QNetworkRequest request(url);
    // A redirect is an answer too; following it would measure another server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = client->get(request);
    auto *connectLimit = new QTimer(client);
    connectLimit->setSingleShot(true);
    // abort() finishes the reply, so a timeout resumes the wait below just as a normal end does.
    QObject::connect(connectLimit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::requestSent, connectLimit, &QTimer::stop);
    connectLimit->start(kConnectLimit);
    auto *requestLimit = new QTimer(client);
    requestLimit->setSingleShot(true);
    QObject::connect(requestLimit, &QTimer::timeout, reply, &QNetworkReply::abort);
    requestLimit->start(kRequestLimit);
    // A reply that has already finished would not signal again, and the wait would never end.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    const int elapsed = int(clock.elapsed());
    if (reply->isOpen())
        reply->readAll();
    // Any status line is an answer, whatever its code: Qt reports some (400, 407, 418) as
    // protocol or proxy errors, which say nothing of whether the server was reached.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    connectLimit->stop();
    requestLimit->stop();
    client->deleteLater();
    if (!answered)
        co_return std::nullopt;
    co_return elapsed;
}

QCoro::Task<void> NetworkDiagnosticsScreenState::run()
{
    // The object may be destroyed during either wait, so members are touched again only after
    // checking this pointer.
    QPointer self(this);
    m_running = true;
    m_dnsResult = m_latencyResult = Result::Unknown;
    m_dnsTime.reset();
    m_latencyTime.reset();
    const QString baseUrl = ApiService::getBaseUrl();
    m_host = hostOf(baseUrl);
    emit changed();

    const std::optional<int> dnsTime = co_await resolveTime(m_host);
    if (!self)
        co_return;
    m_dnsTime = dnsTime;
    // Tests presence, not value: a lookup of 0 ms still succeeds.
    m_dnsResult = dnsTime ? Result::Succeeded : Result::Failed;
    emit changed();

    // The request is made even when the lookup failed; an address that does not parse fails
    // without one.
    const QUrl url(baseUrl, QUrl::StrictMode);
    const std::optional<int> latency =
        url.isValid() ? co_await requestTime(url) : std::optional<int>();
    if (!self)
        co_return;
    m_latencyTime = latency;
    m_latencyResult = latency ? Result::Succeeded : Result::Failed;
    // Cleared before the signals, so a handler of finished() can start the next run.
    m_running = false;
    emit changed();
    emit finished();
}
