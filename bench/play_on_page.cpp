// The player page as the application shows it, playing one live address until it is stopped:
// the page's side of bench_playback_cpu. Prints "playing" once the first frame is on screen.
//   play_on_page URL

#include "platform/scene_graph_choice.h"
#include "player/mpv_engine.h"
#include "player/video_surface.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <clocale>

int main(int argc, char *argv[])
{
    SceneGraphChoice::apply();
    QGuiApplication application(argc, argv);
    // QGuiApplication's constructor takes over the environment's locale on Unix, so the numeric
    // part is set back to a decimal point after it; libmpv refuses to start otherwise.
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 2) {
        QTextStream(stderr) << "usage: play_on_page URL\n";
        return 2;
    }
    // This and the cache path below are set before the page is loaded, so whatever the page
    // creates finds them in the environment.
    qputenv(MpvEngine::kAudioOutputVariable, "null");
    TestProfile profile;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(profile.directory() + "/cache"));

    const QString address = QString::fromLocal8Bit(argv[1]);
    const QVariantMap channel{{QStringLiteral("name"), QStringLiteral("Live")},
                              {QStringLiteral("url"), address}};
    // The address goes in twice: as the page's own url and as the single entry of channels, the
    // one that initialIndex 0 points at.
    const QVariantMap inputs{{QStringLiteral("name"), QStringLiteral("Live")},
                             {QStringLiteral("url"), address},
                             {QStringLiteral("playlistId"), 1},
                             {QStringLiteral("contentType"), QStringLiteral("live")},
                             {QStringLiteral("channels"), QVariantList{channel}},
                             {QStringLiteral("initialIndex"), 0},
                             {QStringLiteral("logo"), QVariant()}};
    QmlTestWindow window;
    if (!window.load(QStringLiteral("PlayerScreen"), inputs))
        return 1;
    // Without the surface there would be no first frame to report, so the run ends with status 1
    // rather than leaving its reader waiting.
    auto *surface = window.find<VideoSurface>(QStringLiteral("videoSurface"));
    if (!surface)
        return 1;
    QObject::connect(surface, &VideoSurface::firstFrameRendered, &application, [] {
        // The flush lets a process reading through a pipe see the line while playback goes on.
        QTextStream(stdout) << "playing\n" << Qt::flush;
    });
    return QGuiApplication::exec();
}
