/*
 * Turns the command line into a ServiceOptions, checking the numbers on the way. The result is
 * either complete options or nothing plus a text in *error, so callers must pass a valid pointer
 * and show that text.
 */
#include "service_options.h"

#include <QCommandLineParser>

// The first argument is taken as the program name and skipped, as QCommandLineParser expects.
std::optional<ServiceOptions> ServiceOptions::parse(const QStringList &arguments, QString *error)
{
    constexpr int maxPort = 65535;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tavrin Player reference backend service"));
    parser.addHelpOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Directory for the database, media and request log."),
        QStringLiteral("DIR"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    // The defaults here are texts that parse() always reads back, so they override the member
    // initialisers in the header; keep both alike.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption portFile(
        QStringLiteral("port-file"),
        QStringLiteral("File that receives the chosen port once listening."),
        QStringLiteral("FILE"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Create the demo catalogue in an empty data directory."));
    const QCommandLineOption xtreamCache(
        QStringLiteral("xtream-cache-seconds"),
        QStringLiteral("How long an Xtream catalogue is kept; 0 keeps none."), QStringLiteral("N"),
        QStringLiteral("300"));
    const QCommandLineOption replyCache(
        QStringLiteral("reply-cache-mib"),
        QStringLiteral("Memory kept for made channel replies, in MiB; 0 keeps none."),
        QStringLiteral("N"), QStringLiteral("192"));
    parser.addOptions({dataDir, host, port, portFile, demo, xtreamCache, replyCache});
    // parse() reports a bad option through its return value, whereas process() would print the
    // message and end the program.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Help comes back as an empty result with the help text in *error. It is tested before the
    // required options so that --help works alone.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }
    ServiceOptions options;
    options.m_dataDir = parser.value(dataDir);
    // Catches both a missing option and one given without text.
    if (options.m_dataDir.isEmpty()) {
        *error = QStringLiteral("--data-dir DIR is required");
        return std::nullopt;
    }
    bool ok = false;
    options.m_port = parser.value(port).toInt(&ok);
    // toInt() clears ok for text such as "80a" and for numbers too large for an int, so the range
    // test only judges real numbers. 0 passes, as it asks for a free port.
    if (!ok || options.m_port < 0 || options.m_port > maxPort) {
        *error = QStringLiteral("--port needs a number from 0 to 65535");
        return std::nullopt;
    }
    options.m_xtreamCacheSeconds = parser.value(xtreamCache).toInt(&ok);
    if (!ok || options.m_xtreamCacheSeconds < 0) {
        *error = QStringLiteral("--xtream-cache-seconds needs a number of seconds");
        return std::nullopt;
    }
    options.m_replyCacheMib = parser.value(replyCache).toInt(&ok);
    // Negative sizes must stop here: Service casts the value to std::size_t, where -1 would become
    // a huge number.
    if (!ok || options.m_replyCacheMib < 0) {
        *error = QStringLiteral("--reply-cache-mib needs a number of MiB");
        return std::nullopt;
    }
    options.m_host = parser.value(host);
    // Stays empty when the option is not given.
    options.m_portFile = parser.value(portFile);
    options.m_demo = parser.isSet(demo);
    return options;
}
