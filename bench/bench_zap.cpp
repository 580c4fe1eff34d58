// Channel switch to first picture: the player page (`PlayerScreenState::switchTo` with the
// page's own VideoSurface), traced per switch, against bare libmpv doing what a switch must do
// (destroy the previous instance, create the next, open the stream, render its first frame),
// once with the least options and once with the options the page sets. Both draw through
// OpenGL, so run it under an X server (scripts/with-test-session). `--each-option` adds the
// least baseline with one of the page's options at a time.

#include "player/gl_video_item.h"
#include "player/playback_tuning.h"
#include "player/recovery_policy.h"
#include "player/video_surface.h"
#include "screens/player/player_screen_state.h"
#include "support/qml_test_window.h"
#include "support/stream_server_thread.h"
#include "support/test_profile.h"

#include <QDir>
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

constexpr int kDefaultSwitches = 31;
constexpr int kFrameTimeoutMs = 20000;
// Checking once a millisecond keeps the wait from spinning on a core the decoder needs.
constexpr std::chrono::milliseconds kPollInterval{1};
constexpr QSize kPictureArea{1280, 720};
const QStringList kStreamPaths{QStringLiteral("/zap_a.ts"), QStringLiteral("/zap_b.ts")};
// The page's modes with the settings untouched.
constexpr StreamMode kStreamMode = StreamMode::balanced;
constexpr DecodingMode kDecodingMode = DecodingMode::auto_;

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
    explicit PagePath(const StreamServerThread &server) : m_server(server) {}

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
        m_output = m_surface ? m_surface->findChild<GlVideoItem *>() : nullptr;
        return m_state && m_surface && m_output &&
               runUntil([this] { return m_surface->isFrameShown(); });
    }

    // Where a switch spends its time, from the switch: the new engine created (the old one
    // destroyed before), its render context made, its first frame drawn.
    struct Trace
    {
        double engineCreatedMs = 0;
        double renderContextMs = 0;
        double decodedMs = 0;
        double firstFrameMs = 0;
    };

    std::optional<Trace> zapTo(int index)
    {
        const QPointer<MpvEngine> previous = m_surface->engine();
        Trace trace;
        bool shown = false;
        QElapsedTimer clock;
        QMetaObject::Connection decoded;
        const auto isNew = [&] { return m_surface->engine() && m_surface->engine() != previous; };
        const QList<QMetaObject::Connection> connections{
            QObject::connect(m_surface, &VideoSurface::engineChanged, m_surface,
                             [&] {
                                 if (!isNew() || trace.engineCreatedMs != 0)
                                     return;
                                 trace.engineCreatedMs = elapsedMs(clock);
                                 // The picture's size is known once the first frame is decoded.
                                 decoded = QObject::connect(
                                     m_surface->engine(), &MpvEngine::pictureSizeChanged, m_surface,
                                     [&] {
                                         if (trace.decodedMs == 0)
                                             trace.decodedMs = elapsedMs(clock);
                                     });
                             }),
            QObject::connect(m_output, &GlVideoItem::videoOutputSettled, m_surface,
                             [&] {
                                 if (isNew() && trace.renderContextMs == 0)
                                     trace.renderContextMs = elapsedMs(clock);
                             }),
            QObject::connect(m_surface, &VideoSurface::firstFrameRendered, m_surface, [&] {
                if (isNew() && !shown) {
                    trace.firstFrameMs = elapsedMs(clock);
                    shown = true;
                }
            })};
        clock.start();
        m_state->switchTo(index);
        const bool ok = runUntil([&] { return shown; });
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
        QObject::disconnect(decoded);
        return ok ? std::optional(trace) : std::nullopt;
    }

    // Lets the channel play on until its first picture is on screen and then for `phase`: a
    // user switches while a channel plays, at any moment between two of its frames, and never
    // before its picture has appeared. Switching the moment the first frame is drawn would
    // always find the render thread still composing that frame.
    void watch(std::chrono::milliseconds phase)
    {
        bool swapped = false;
        const QMetaObject::Connection connection = QObject::connect(
            &m_window.view(), &QQuickWindow::frameSwapped, m_surface, [&] { swapped = true; },
            Qt::QueuedConnection);
        runUntil([&] { return swapped; });
        QObject::disconnect(connection);
        QElapsedTimer clock;
        clock.start();
        runUntil([&] { return clock.elapsed() >= phase.count(); });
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
    const StreamServerThread &m_server;
    QmlTestWindow m_window;
    QPointer<PlayerScreenState> m_state;
    QPointer<VideoSurface> m_surface;
    QPointer<GlVideoItem> m_output;
};

// Bare libmpv switching channels: the previous instance destroyed, the next one created and
// opened, its first frame rendered into a framebuffer object. `Options::Minimal` sets only what
// rendering needs; `Options::AsThePage` sets what the page's engine ends up with (its option
// table, hardware decoding, read-ahead, request headers), with video on from the start since
// the render context exists before the stream opens. `extra` adds single options on top.
class BarePath
{
public:
    enum class Options
    {
        Minimal,
        AsThePage
    };

    BarePath(Options options, MpvEngine::Options extra = {})
        : m_options(options), m_extra(std::move(extra))
    {}

    ~BarePath() { closePrevious(); }

    bool init()
    {
        m_surface.setFormat(m_context.format());
        m_surface.create();
        if (!m_context.create() || !m_context.makeCurrent(&m_surface))
            return false;
        m_target.emplace(kPictureArea);
        return true;
    }

    // Where a switch spends its time, from the switch: the previous instance destroyed, the
    // next one created with its render context, its first frame rendered.
    struct Trace
    {
        double destroyedMs = 0;
        double createdMs = 0;
        double firstFrameMs = 0;
    };

    std::optional<Trace> switchTo(const QString &url)
    {
        Trace trace;
        QElapsedTimer clock;
        clock.start();
        closePrevious();
        trace.destroyedMs = elapsedMs(clock);
        m_handle = createHandle();
        m_render = m_handle ? createRenderContext(m_handle) : nullptr;
        if (!m_render)
            return std::nullopt;
        trace.createdMs = elapsedMs(clock);
        if (m_options == Options::AsThePage)
            setRequestHeaders();
        const QByteArray address = url.toUtf8();
        const char *command[] = {"loadfile", address.constData(), nullptr};
        mpv_command(m_handle, command);
        if (m_options == Options::AsThePage)
            play();
        if (!runUntil([&] { return renderIfNewFrame(); }))
            return std::nullopt;
        trace.firstFrameMs = elapsedMs(clock);
        return trace;
    }

    // Plays on for `phase`, drawing each new frame as it comes, as the page does between
    // switches: the previous instance then closes at the same spread of moments as the page's.
    void watch(std::chrono::milliseconds phase)
    {
        QElapsedTimer clock;
        clock.start();
        runUntil([&] {
            renderIfNewFrame();
            return clock.elapsed() >= phase.count();
        });
    }

private:
    // As the page closes an instance: stop it and take its pending frames without drawing until
    // its video output has closed. Freeing a render context while a frame waits to be taken
    // blocks until libmpv gives up on it (200 ms).
    void closePrevious()
    {
        if (m_render) {
            constexpr uint64_t kVideoOutput = 1;
            mpv_observe_property(m_handle, kVideoOutput, "current-vo", MPV_FORMAT_STRING);
            const char *stop[] = {"stop", nullptr};
            mpv_command_async(m_handle, 0, stop);
            runUntil([this] {
                skipPendingFrame();
                return videoOutputClosed(kVideoOutput);
            });
            mpv_render_context_free(m_render);
        }
        if (m_handle)
            mpv_terminate_destroy(m_handle);

        m_render = nullptr;
        m_handle = nullptr;
    }

    void skipPendingFrame()
    {
        if (!(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
            return;
        int skip = 1;
        int block = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_render, params);
    }

    bool videoOutputClosed(uint64_t observation)
    {
        for (;;) {
            const mpv_event *event = mpv_wait_event(m_handle, 0);
            if (event->event_id == MPV_EVENT_NONE)
                return false;
            if (event->event_id == MPV_EVENT_SHUTDOWN)
                return true;
            if (event->event_id == MPV_EVENT_PROPERTY_CHANGE &&
                event->reply_userdata == observation &&
                static_cast<const mpv_event_property *>(event->data)->format == MPV_FORMAT_NONE)
                return true;
        }
    }

    MpvEngine::Options optionList() const
    {
        MpvEngine::Options options{{"vo", "libmpv"}, {"ao", "null"}, {"ytdl", "no"}};
        if (m_options == Options::AsThePage) {
            options = MpvEngine::createOptions(PlaybackTuning::bufferBytes(kStreamMode));
            for (auto &[name, value] : options) {
                if (name == "vid")
                    value = "auto";
                else if (name == "vo")
                    value = "libmpv";
            }
            options
                << std::pair<QByteArray, QByteArray>{"ao", "null"}
                << std::pair<QByteArray, QByteArray>{"hwdec",
                                                     PlaybackTuning::hwdec(kDecodingMode).toUtf8()}
                << std::pair<QByteArray, QByteArray>{
                       "demuxer-readahead-secs",
                       PlaybackTuning::readAheadSeconds(kStreamMode).toUtf8()};
            const QByteArray cache = qgetenv("XDG_CACHE_HOME") + "/bare-stream-cache";
            QDir().mkpath(QString::fromLocal8Bit(cache));
            options << std::pair<QByteArray, QByteArray>{"cache-dir", cache}
                    << MpvEngine::optionalOptions();
        }
        return options + m_extra;
    }

    mpv_handle *createHandle() const
    {
        mpv_handle *handle = mpv_create();
        if (!handle)
            return nullptr;
        for (const auto &[name, value] : optionList())
            mpv_set_option_string(handle, name.constData(), value.constData());
        if (mpv_initialize(handle) < 0) {
            mpv_terminate_destroy(handle);
            return nullptr;
        }
        return handle;
    }

    // The page's instances are created paused and told to play with the open: a paused
    // baseline would only show a still first picture, without starting playback.
    void play() const
    {
        int paused = 0;
        mpv_set_property_async(m_handle, 0, "pause", MPV_FORMAT_FLAG, &paused);
    }

    // The page's headers for an entry with none of its own: the browser User-Agent.
    void setRequestHeaders() const
    {
        const QByteArray field = QByteArray("User-Agent: ") + RecoveryPolicy::kBrowserUserAgent;
        char *text = const_cast<char *>(field.constData());
        mpv_node value;
        value.format = MPV_FORMAT_STRING;
        value.u.string = text;
        mpv_node_list list{1, &value, nullptr};
        mpv_node node;
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = &list;
        mpv_set_property(m_handle, "http-header-fields", MPV_FORMAT_NODE, &node);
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

    bool renderIfNewFrame()
    {
        if (!(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
            return false;
        mpv_opengl_fbo fbo{int(m_target->handle()), m_target->width(), m_target->height(), 0};
        // As the page renders: at once, not at the frame's display time.
        int block = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_render, params);
        return true;
    }

    static void *procAddress(void *, const char *name)
    {
        QOpenGLContext *context = QOpenGLContext::currentContext();
        return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
    }

    Options m_options;
    MpvEngine::Options m_extra;
    mpv_handle *m_handle = nullptr;
    mpv_render_context *m_render = nullptr;
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::optional<QOpenGLFramebufferObject> m_target;
};

QJsonObject figuresJson(const Figures &figures)
{
    return {{QStringLiteral("median_ms"), figures.medianMs},
            {QStringLiteral("worst_ms"), figures.worstMs}};
}

// Spread over two frame times of the 25 frames a second streams, in an order that does not
// repeat within a run.
std::chrono::milliseconds watchPhase(int switchNumber)
{
    constexpr int kSpreadMs = 80;
    constexpr int kStepMs = 37;
    return std::chrono::milliseconds(switchNumber * kStepMs % kSpreadMs);
}

// `--switches N` where given, else the default.
int switchCount(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--switches"));
    const int count = at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : 0;
    return count > 0 ? count : kDefaultSwitches;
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
    const StreamServerThread server(QStringLiteral(TAVRIN_ZAP_MEDIA_DIR));
    const int switches = switchCount(application.arguments());

    QList<double> pageTimes;
    QList<double> createdTimes;
    QList<double> contextTimes;
    QList<double> decodedTimes;
    QString backend;
    {
        PagePath page(server);
        if (!page.open())
            return fail("the player page showed no first frame (it needs the OpenGL backend)");
        page.watch(watchPhase(0));
        backend = page.backend();
        for (int i = 1; i <= switches; ++i) {
            const std::optional<PagePath::Trace> trace =
                page.zapTo(static_cast<int>(i % kStreamPaths.size()));
            if (!trace)
                return fail("a switch showed no first frame");
            page.watch(watchPhase(i));
            pageTimes << trace->firstFrameMs;
            createdTimes << trace->engineCreatedMs;
            contextTimes << trace->renderContextMs;
            decodedTimes << trace->decodedMs;
        }
        page.close();
    }

    struct BareFigures
    {
        Figures switches;
        QJsonObject traceMedians;
    };
    const auto bareFigures = [&](BarePath::Options options,
                                 const MpvEngine::Options &extra) -> std::optional<BareFigures> {
        BarePath bare(options, extra);
        if (!bare.init())
            return std::nullopt;
        QList<double> times;
        QList<double> destroyedTimes;
        QList<double> createdTimes;
        for (int i = 1; i <= switches; ++i) {
            const std::optional<BarePath::Trace> trace =
                bare.switchTo(server.url(kStreamPaths.at(i % kStreamPaths.size())).toString());
            if (!trace)
                return std::nullopt;
            bare.watch(watchPhase(i));
            times << trace->firstFrameMs;
            destroyedTimes << trace->destroyedMs;
            createdTimes << trace->createdMs;
        }
        const Figures switches = summarise(times);
        return BareFigures{
            switches,
            {{QStringLiteral("old_destroyed"), summarise(destroyedTimes).medianMs},
             {QStringLiteral("new_created_with_render_context"), summarise(createdTimes).medianMs},
             {QStringLiteral("first_frame"), switches.medianMs}}};
    };
    const std::optional<BareFigures> minimal = bareFigures(BarePath::Options::Minimal, {});
    const std::optional<BareFigures> fair = bareFigures(BarePath::Options::AsThePage, {});
    if (!minimal || !fair)
        return fail("bare libmpv showed no first frame");
    // With --each-option: the minimal baseline plus one of the page's options at a time.
    QJsonObject eachOption;
    if (application.arguments().contains(QStringLiteral("--each-option"))) {
        for (const auto &option :
             MpvEngine::createOptions(PlaybackTuning::bufferBytes(kStreamMode))) {
            if (option.first == "vid" || option.first == "vo")
                continue;
            const std::optional<BareFigures> with =
                bareFigures(BarePath::Options::Minimal, {option});
            if (!with)
                return fail("bare libmpv with one option showed no first frame");
            eachOption.insert(QString::fromLatin1(option.first), with->switches.medianMs);
        }
    }

    const Figures pageFigures = summarise(pageTimes);
    QJsonObject result{
        {QStringLiteral("bench"), QStringLiteral("zap")},
        {QStringLiteral("switches"), switches},
        {QStringLiteral("backend"), backend},
        {QStringLiteral("page"), figuresJson(pageFigures)},
        {QStringLiteral("page_trace_median_ms"),
         QJsonObject{
             {QStringLiteral("old_destroyed_new_created"), summarise(createdTimes).medianMs},
             {QStringLiteral("render_context"), summarise(contextTimes).medianMs},
             {QStringLiteral("decoded"), summarise(decodedTimes).medianMs},
             {QStringLiteral("first_frame"), pageFigures.medianMs}}},
        {QStringLiteral("bare_minimal"), figuresJson(minimal->switches)},
        {QStringLiteral("bare_as_the_page"), figuresJson(fair->switches)},
        {QStringLiteral("bare_as_the_page_trace_median_ms"), fair->traceMedians},
        {QStringLiteral("page_over_bare_as_the_page"),
         pageFigures.medianMs / fair->switches.medianMs},
        {QStringLiteral("page_over_bare_minimal"),
         pageFigures.medianMs / minimal->switches.medianMs},
    };
    if (!eachOption.isEmpty())
        result.insert(QStringLiteral("bare_minimal_plus_one_option_median_ms"), eachOption);
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
