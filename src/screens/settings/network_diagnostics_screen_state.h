#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

// Whether the service's host resolves and how long a request to its base address takes.
class NetworkDiagnosticsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString host READ host NOTIFY changed)
    Q_PROPERTY(Result dnsResult READ dnsResult NOTIFY changed)
    Q_PROPERTY(int dnsTime READ dnsTime NOTIFY changed)
    Q_PROPERTY(Result latencyResult READ latencyResult NOTIFY changed)
    Q_PROPERTY(int latencyTime READ latencyTime NOTIFY changed)

public:
    enum class Result
    {
        Unknown,
        Succeeded,
        Failed
    };
    Q_ENUM(Result)

    // Only establishing the connection is limited to this.
    static constexpr std::chrono::milliseconds kConnectLimit{6'000};
    // A server that accepts the connection and then never finishes its reply would keep
    // "Re-check" disabled for ever; the whole request ends after this.
    static constexpr std::chrono::milliseconds kRequestLimit{20'000};

    explicit NetworkDiagnosticsScreenState(QObject *parent = nullptr);

    bool running() const { return m_running; }
    QString host() const { return m_host; }
    Result dnsResult() const { return m_dnsResult; }
    // Whole milliseconds, -1 while unknown.
    int dnsTime() const { return m_dnsTime.value_or(-1); }
    Result latencyResult() const { return m_latencyResult; }
    int latencyTime() const { return m_latencyTime.value_or(-1); }

    // The host to test: the host part of the base address, or the whole text when it does
    // not parse as an address at all.
    static QString hostOf(const QString &baseUrl);

    // One run of both tests; a run already in progress is left to finish alone.
    Q_INVOKABLE void runDiagnostics();

signals:
    void changed();
    // A run has ended (tests wait for it).
    void finished();

private:
    QCoro::Task<void> run();
    static QCoro::Task<std::optional<int>> resolveTime(QString host);
    static QCoro::Task<std::optional<int>> requestTime(QUrl url);

    bool m_running = false;
    QString m_host;
    Result m_dnsResult = Result::Unknown;
    std::optional<int> m_dnsTime;
    Result m_latencyResult = Result::Unknown;
    std::optional<int> m_latencyTime;
};
