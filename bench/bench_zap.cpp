// Channel switch to first picture: the player page (`PlayerScreenState::switchTo` with the
// page's own VideoSurface) against bare libmpv opening the same stream and rendering its first
// frame. Both draw through OpenGL, so run it under an X server (scripts/with-test-session).

#include "player/video_surface.h"
#include "screens/player/player_screen_state.h"
#include "support/qml_test_window.h"
#include "support/stream_server.h"
#include "support/test_profile.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <mpv/client.h>
#include <mpv/render_gl.h>
#include <optional>

namespace {

constexpr int kSwitches = 31;
constexpr int kFrameTimeoutMs = 20000;
// Checking once a millisecond keeps the wait from spinning on a core the decoder needs.
constexpr std::chrono::milliseconds kPollInterval{1};
constexpr QSize kPictureArea{1280, 720};
const QStringList kStreamPaths{QStringLiteral("/zap_a.ts"), QStringLiteral("/zap_b.ts")};

struct Figures
{
    double medianMs = 0;
    double worstMs = 0;
};

Figures summarise(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.constLast()};
}

// Runs the event loop until `done` holds or the timeout passes; false on timeout.
bool runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(kFrameTimeoutMs, &loop, [&] { loop.exit(1); });
    poll.start(kPollInterval);
    return done() || loop.exec() == 0;
}

double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The page as the application shows it, on a two-entry channel list.
class PagePath
{
public:
    explicit PagePath(const StreamServer &server) : m_server(server) {}

    bool open()
    {
        QVariantList channels;
        for (const QString &path : kStreamPaths)
            channels << QVariantMap{{QStringLiteral("name"), path},
                                    {QStringLiteral("url"), m_server.url(path).toString()}};
        const QVariantMap inputs{
            {QStringLiteral("name"), kStreamPaths.first()},
            {QStringLiteral("url"), m_server.url(kStreamPaths.first()).toString()},
            {QStringLiteral("playlistId"), 1},
            {QStringLiteral("contentType"), QStringLiteral("live")},
            {QStringLiteral("channels"), channels},
            {QStringLiteral("initialIndex"), 0},
            {QStringLiteral("logo"), QVariant()}};
        if (!m_window.load(QStringLiteral("PlayerScreen"), inputs))
            return false;
        m_state = m_window.root()->property("screenState").value<PlayerScreenState *>();
        m_surface = m_window.find<VideoSurface>(QStringLiteral("videoSurface"));
        return m_state && m_surface && runUntil([this] { return m_surface->isFrameShown(); });
    }

    // Milliseconds from the switch to the first frame of the new engine; nothing on timeout.
    std::optional<double> zapTo(int index)
    {
        const QPointer<MpvEngine> previous = m_surface->engine();
        std::optional<double> shown;
        QElapsedTimer clock;
        const auto connection =
            QObject::connect(m_surface, &VideoSurface::firstFrameRendered, m_surface, [&] {
                if (m_surface->engine() && m_surface->engine() != previous && !shown)
                    shown = elapsedMs(clock);
            });
        clock.start();
        m_state->switchTo(index);
        const bool ok = runUntil([&] { return shown.has_value(); });
        QObject::disconnect(connection);
        return ok ? shown : std::nullopt;
    }

    QString backend() const
    {
        return m_surface->backend() == VideoSurface::Backend::OpenGL ? QStringLiteral("opengl")
                                                                     : QStringLiteral("software");
    }

    void close()
    {
        const QPointer<MpvEngine> engine = m_state->engine();
        m_window.view().setSource(QUrl());
        runUntil([&] { return engine.isNull(); });
    }

private:
    const StreamServer &m_server;
    QmlTestWindow m_window;
    QPointer<PlayerScreenState> m_state;
    QPointer<VideoSurface> m_surface;
};

// The least a program needs to show a stream's first picture with libmpv's OpenGL renderer.
class BarePath
{
public:
    bool init()
    {
        m_surface.setFormat(m_context.format());
        m_surface.create();
        if (!m_context.create() || !m_context.makeCurrent(&m_surface))
            return false;
        m_target.emplace(kPictureArea);
        return true;
    }

    std::optional<double> openFirstFrame(const QString &url)
    {
        QElapsedTimer clock;
        clock.start();
        mpv_handle *handle = createHandle();
        mpv_render_context *render = handle ? createRenderContext(handle) : nullptr;
        std::optional<double> shown;
        if (render) {
            const QByteArray address = url.toUtf8();
            const char *command[] = {"loadfile", address.constData(), nullptr};
            mpv_command(handle, command);
            if (runUntil([&] { return renderIfNewFrame(render); }))
                shown = elapsedMs(clock);
            mpv_render_context_free(render);
        }
        if (handle)
            mpv_terminate_destroy(handle);
        return shown;
    }

private:
    static mpv_handle *createHandle()
    {
        mpv_handle *handle = mpv_create();
        if (!handle)
            return nullptr;
        mpv_set_option_string(handle, "vo", "libmpv");
        mpv_set_option_string(handle, "ao", "null");
        mpv_set_option_string(handle, "ytdl", "no");
        if (mpv_initialize(handle) < 0) {
            mpv_terminate_destroy(handle);
            return nullptr;
        }
        return handle;
    }

    mpv_render_context *createRenderContext(mpv_handle *handle)
    {
        mpv_opengl_init_params glInit{&BarePath::procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context *render = nullptr;
        if (mpv_render_context_create(&render, handle, params) < 0)
            return nullptr;
        return render;
    }

    bool renderIfNewFrame(mpv_render_context *render)
    {
        if (!(mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME))
            return false;
        mpv_opengl_fbo fbo{int(m_target->handle()), m_target->width(), m_target->height(), 0};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(render, params);
        return true;
    }

    static void *procAddress(void *, const char *name)
    {
        QOpenGLContext *context = QOpenGLContext::currentContext();
        return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
    }

    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::optional<QOpenGLFramebufferObject> m_target;
};

QJsonObject figuresJson(const Figures &figures)
{
    return {{QStringLiteral("median_ms"), figures.medianMs},
            {QStringLiteral("worst_ms"), figures.worstMs}};
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_zap: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // libmpv draws through OpenGL where the platform has it; chosen before any window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    // libmpv parses numbers in the C locale only.
    std::setlocale(LC_NUMERIC, "C");
    qputenv(MpvEngine::kAudioOutputVariable, "null");
    TestProfile profile;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(profile.directory() + "/cache"));
    StreamServer server(QStringLiteral(TAVRIN_ZAP_MEDIA_DIR));

    QList<double> pageTimes;
    QString backend;
    {
        PagePath page(server);
        if (!page.open())
            return fail("the player page showed no first frame");
        backend = page.backend();
        for (int i = 1; i <= kSwitches; ++i) {
            const std::optional<double> time =
                page.zapTo(static_cast<int>(i % kStreamPaths.size()));
            if (!time)
                return fail("a switch showed no first frame");
            pageTimes << *time;
        }
        page.close();
    }

    BarePath bare;
    if (!bare.init())
        return fail("no OpenGL context for bare libmpv");
    QList<double> bareTimes;
    for (int i = 1; i <= kSwitches; ++i) {
        const std::optional<double> time =
            bare.openFirstFrame(server.url(kStreamPaths.at(i % kStreamPaths.size())).toString());
        if (!time)
            return fail("bare libmpv showed no first frame");
        bareTimes << *time;
    }

    const Figures pageFigures = summarise(pageTimes);
    const Figures bareFigures = summarise(bareTimes);
    const QJsonObject result{
        {QStringLiteral("bench"), QStringLiteral("zap")},
        {QStringLiteral("switches"), kSwitches},
        {QStringLiteral("backend"), backend},
        {QStringLiteral("page"), figuresJson(pageFigures)},
        {QStringLiteral("bare_libmpv"), figuresJson(bareFigures)},
        {QStringLiteral("page_over_bare"), pageFigures.medianMs / bareFigures.medianMs},
    };
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
