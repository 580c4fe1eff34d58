#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Command-line settings of the service.
class ServiceOptions
{
public:
    static std::optional<ServiceOptions> parse(const QStringList &arguments, QString *error);

    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = 8080;
    QString m_dataDir;
    QString m_portFile;
    bool m_demo = false;
    // How long an Xtream playlist's catalogue is kept; 0 reads it anew for every request.
    int m_xtreamCacheSeconds = 300;
    // Memory for made channel replies (their JSON and gzip forms), in MiB.
    int m_replyCacheMib = 192;
};
