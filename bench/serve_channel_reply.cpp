#include "channel_reply_generator.h"
#include "support/fake_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

// A stand-in service for measuring the real program with a large playlist: it signs any device
// in and offers one playlist of N generated entries.
//   serve_channel_reply ENTRIES PORT_FILE
// The chosen port goes to PORT_FILE; "channels requested" goes to standard output once the
// program asked for the list. Runs until it is stopped.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool valid = arguments.size() == 3;
    const int entries = valid ? arguments.at(1).toInt(&valid) : 0;
    if (!valid || entries < 0) {
        QTextStream(stderr) << "usage: serve_channel_reply ENTRIES PORT_FILE\n";
        return 2;
    }

    const QByteArray channelsPath = "/api/v1/web-player/playlist/1/channels";
    FakeService service;
    service.on("POST", "/api/v1/device/bootstrap",
               FakeService::json(
                   200, R"({"success":true,"token":"bench","device":{"device_id":"BENCH-1"}})"));
    service.on(
        "GET", "/api/v1/web-player/config",
        FakeService::json(
            200,
            R"({"success":true,"device":{"device_id":"BENCH-1"},"playlists":[{"id":1,"name":"Large"}]})"));
    service.on("GET", channelsPath,
               FakeService::json(200, ChannelReplyGenerator::generate(entries)));
    service.on("GET", "/api/v1/announcement/active",
               FakeService::json(200, R"({"success":true,"data":null})"));

    QFile portFile(arguments.at(2));
    if (!portFile.open(QIODevice::WriteOnly))
        return 1;
    portFile.write(QByteArray::number(service.port()) + '\n');
    portFile.close();

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (service.requestsTo(channelsPath).isEmpty())
            return;
        QTextStream(stdout) << "channels requested\n" << Qt::flush;
        watch.stop();
    });
    watch.start(50);
    return app.exec();
}
