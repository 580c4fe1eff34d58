/*
 * Drives one libmpv instance: requests go out as commands and property writes, mostly
 * asynchronous, and libmpv's reports come back as events that update fields and emit change
 * signals. libmpv's wakeup arrives on a foreign thread and only queues a drain, so events are
 * handled on the engine's own thread. Whether the engine plays or buffers is derived from four
 * flags (play requested, end of file, file ended, core idle), and code that changes one recomputes
 * the state afterwards. Letting go of the instance clears the core pointer, after which requests
 * do nothing.
 */
#include "player/mpv_engine.h"

#include "platform/logging_categories.h"
#include "player/hardware_decoding_probe.h"
#include "player/playback_error.h"
#include "player/playback_tuning.h"
#include "player/stream_address_policy.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QStandardPaths>
#include <chrono>
#include <clocale>
#include <mpv/client.h>

namespace {

constexpr uint64_t kNoReply = 0;
// libmpv prints an HTTP status only at "warn" level, so that is the level requested.
constexpr auto kLogLevel = "warn";
// With tavrin.player debug lines on, libmpv's verbose log (options, demuxer, decoder, network)
// goes to the console too: enough to follow an open or a failure without its per-frame noise.
constexpr auto kDebugLogLevel = "v";
// A surface that is not drawn (a hidden window) makes no render context; the stream then starts
// without waiting for one any longer than this.
constexpr std::chrono::milliseconds kVideoOutputWait{1000};
// Local files stay out: an address from a remote playlist must not read the user's disk.
constexpr auto kLavfOptions = "seg_max_retry=5,strict=experimental,allowed_extensions=ALL,"
                              "protocol_whitelist=[udp,rtp,tcp,tls,data,http,https,crypto]";
const QStringList kErrorPrefixes{QStringLiteral("file"), QStringLiteral("vd"), QStringLiteral("ad"),
                                 QStringLiteral("cplayer"), QStringLiteral("stream")};

// Each value goes to libmpv with mpv_observe_property() and comes back as the event's
// reply_userdata, where handlePropertyChange() casts it back, so the values must stay distinct.
enum class Observed : uint64_t
{
    timePos = 1,
    duration,
    coreIdle,
    eofReached,
    videoParams,
    trackList,
    subText,
};

// Whether a log line reports a playback failure. ffmpeg's "http:" lines carry the HTTP status
// and a cut connection ("Stream ends prematurely"); libmpv prints the status only as a warning.
bool isErrorLine(const mpv_event_log_message &message, const QString &text)
{
    const QString prefix = QString::fromUtf8(message.prefix);
    if (prefix == QLatin1String("ffmpeg")) {
        // Lower levels are more severe, so "at most warn" takes in errors and fatal lines too. An
        // "http:" line at warn level therefore counts as a failure, while a "tcp:" line at warn
        // level does not.
        if (text.startsWith(QLatin1String("http:")))
            return message.log_level <= MPV_LOG_LEVEL_WARN;
        return text.startsWith(QLatin1String("tcp:")) && message.log_level <= MPV_LOG_LEVEL_ERROR;
    }
    return message.log_level <= MPV_LOG_LEVEL_ERROR && kErrorPrefixes.contains(prefix);
}

// The result points into the map itself and lasts no longer than the event that carries it. Null
// stands both for a missing key and for a node that is not a map.
const mpv_node *mapValue(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

// A missing key or a value of another type gives a null string, which is what MediaTrack takes to
// mean "the stream gives none".
QString textValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    return value && value->format == MPV_FORMAT_STRING ? QString::fromUtf8(value->u.string)
                                                       : QString();
}

// Zero also stands for a missing key or a value of another type, so a caller cannot tell these
// from a real zero.
qint64 integerValue(const mpv_node &map, const char *key)
{
    const mpv_node *value = mapValue(map, key);
    return value && value->format == MPV_FORMAT_INT64 ? value->u.int64 : 0;
}

QString streamCacheDirectory()
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                              QStringLiteral("/stream-cache");
    return QDir().mkpath(directory) ? directory : QString();
}

// The member is stored before the signal goes out, so a slot that reads the engine back sees the
// new value. An equal value emits nothing, which lets callers pass on repeated reports freely.
template<typename T, typename Signal>
void assign(MpvEngine *engine, T &member, const T &value, Signal changed)
{
    if (member == value)
        return;
    member = value;
    emit(engine->*changed)(value);
}

} // namespace

MpvEngine::MpvEngine(qint64 bufferBytes, QObject *parent) : QObject(parent)
{
    // libmpv refuses to start under a locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *handle = mpv_create();
    if (!handle) {
        m_creationError = QStringLiteral("Failed to create the playback engine");
        return;
    }
    m_core = std::make_shared<MpvCore>(handle);
    // Options go in between mpv_create() and mpv_initialize(), because some of them take effect
    // only before initialisation.
    setCreateOptions(bufferBytes);
    if (m_creationError.isEmpty()) {
        if (const int error = mpv_initialize(handle); error < 0)
            m_creationError = QStringLiteral("Failed to initialise the playback engine: %1")
                                  .arg(mpv_error_string(error));
    }
    if (!m_creationError.isEmpty()) {
        // This is the only reference, so MpvCore's destructor terminates the handle on a thread of
        // its own. The null pointer is also what later requests check before doing anything.
        m_core.reset();
        return;
    }
    mpv_request_log_messages(handle, lcPlayer().isDebugEnabled() ? kDebugLogLevel : kLogLevel);
    observeProperties();
    mpv_set_wakeup_callback(handle, &MpvEngine::wakeUp, this);
    m_videoOutputWait.setSingleShot(true);
    m_videoOutputWait.setInterval(kVideoOutputWait);
    // Running out of time counts as settled: the held open is sent although no surface has
    // appeared.
    connect(&m_videoOutputWait, &QTimer::timeout, this, &MpvEngine::videoOutputSettled);
}

MpvEngine::~MpvEngine()
{
    // The returned future is dropped, so the destructor does not wait for the instance to be torn
    // down.
    release();
}

MpvEngine::Options MpvEngine::createOptions(qint64 bufferBytes)
{
    const QByteArray buffer = QByteArray::number(bufferBytes);
    // The instance starts without video and paused: MpvCore::attachVideoOutput() later sets "vo"
    // and "vid", and open() lifts the pause. libmpv draws no subtitles either, since their text is
    // passed on from "sub-text". The buffer size counts twice, once ahead of and once behind the
    // position: 64 MiB given allows 64 MiB each way.
    return {
        {"vid", "no"},
        {"vo", "null"},
        {"hwdec", "auto"},
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"audio-display", "no"},
        {"network-timeout", "5"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"dither", "no"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},
        {"cache", "yes"},
        {"cache-on-disk", "yes"},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"subs-with-matching-audio", "yes"},
        {"osc", "no"},
        {"osd-level", "0"},
        {"demuxer-max-bytes", buffer},
        {"demuxer-max-back-bytes", buffer},
        {"demuxer-lavf-o", kLavfOptions},
        {"sub-ass", "no"},
        {"sub-visibility", "no"},
        {"secondary-sub-visibility", "no"},
        // Without this libmpv runs a youtube-dl hook on every http address.
        {"ytdl", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        // Without a usable sound device a stream with sound only would end at once, as if it
        // had nothing to play; it plays on in silence instead, like a picture without sound.
        {"audio-fallback-to-null", "yes"},
    };
}

MpvEngine::Options MpvEngine::optionalOptions()
{
    return {
        // Came with libmpv 0.36.
        {"subs-fallback", "yes"},
        // libmpv's own on-screen tools, each a script started with every instance (which
        // competes with the opening stream for the processor) and never shown here. Their
        // names differ between versions.
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-console", "no"},
        {"load-auto-profiles", "no"},
        {"load-select", "no"},
        {"load-commands", "no"},
        {"load-positioning", "no"},
        {"load-context-menu", "no"},
    };
}

void MpvEngine::setCreateOptions(qint64 bufferBytes)
{
    mpv_handle *handle = m_core->handle();
    for (const auto &[name, value] : createOptions(bufferBytes)) {
        // The first option refused ends the setup. The constructor finds the message in
        // m_creationError and gives the instance up without initialising it.
        if (const int error = mpv_set_option_string(handle, name.constData(), value.constData());
            error < 0) {
            m_creationError = QStringLiteral("Failed to set the engine option %1: %2")
                                  .arg(QString::fromLatin1(name), mpv_error_string(error));
            return;
        }
    }
    // "cache-on-disk" needs a directory; without one libmpv keeps no cache at all.
    const QString cacheDirectory = streamCacheDirectory();
    if (!cacheDirectory.isEmpty())
        mpv_set_option_string(handle, "cache-dir", QFile::encodeName(cacheDirectory).constData());
    // Results are ignored on purpose here: a libmpv that lacks one of these options refuses it and
    // carries on without it.
    for (const auto &[name, value] : optionalOptions())
        mpv_set_option_string(handle, name.constData(), value.constData());
    // Lets the environment choose the audio output; unset or empty leaves the choice to libmpv.
    const QByteArray audioOutput = qgetenv(kAudioOutputVariable);
    if (!audioOutput.isEmpty())
        mpv_set_option_string(handle, "ao", audioOutput.constData());
}

void MpvEngine::observeProperties()
{
    // The format asked for here fixes the type that handlePropertyChange() casts the data to
    // (int64_t, double, int for a flag, mpv_node, char *), so the two must change together.
    const std::tuple<Observed, const char *, mpv_format> properties[] = {
        // In whole seconds: libmpv then reports it once a second instead of every frame.
        {Observed::timePos, "time-pos", MPV_FORMAT_INT64},
        {Observed::duration, "duration", MPV_FORMAT_DOUBLE},
        {Observed::coreIdle, "core-idle", MPV_FORMAT_FLAG},
        {Observed::eofReached, "eof-reached", MPV_FORMAT_FLAG},
        {Observed::videoParams, "video-params", MPV_FORMAT_NODE},
        {Observed::trackList, "track-list", MPV_FORMAT_NODE},
        {Observed::subText, "sub-text", MPV_FORMAT_STRING},
    };
    for (const auto &[id, name, format] : properties)
        mpv_observe_property(m_core->handle(), static_cast<uint64_t>(id), name, format);
}

void MpvEngine::applyTuning(DecodingMode decoding, StreamMode streamMode)
{
    const QString hwdec = decoding == DecodingMode::auto_ ? HardwareDecodingProbe::automaticValue()
                                                          : PlaybackTuning::hwdec(decoding);
    // Only an instance that is sent the automatic value itself can teach the probe. One that
    // starts with an API learnt earlier, say "vaapi", would merely report that API back.
    m_probesDecoding = hwdec == PlaybackTuning::hwdec(DecodingMode::auto_);
    setMpvProperty(QStringLiteral("hwdec"), hwdec);
    setMpvProperty(QStringLiteral("demuxer-readahead-secs"),
                   PlaybackTuning::readAheadSeconds(streamMode));
}

void MpvEngine::open(const QString &url, const HttpHeaders &headers)
{
    if (!m_core)
        return;
    if (!StreamAddressPolicy::isAllowed(url)) {
        refuseAddress(url);
        return;
    }
    // Set before the open is sent or held, because libmpv uses the header option when it connects.
    setHeaderFields(headers);
    // While the wait runs, the address stays in the core and a second open replaces the first. The
    // render context's arrival or the timeout sends it, whichever comes first.
    if (m_videoOutputWait.isActive())
        m_core->holdOpen(url.toUtf8());
    else
        command({"loadfile", url.toUtf8(), "replace"});
    // The flags are set ahead of libmpv's own reports: a play request with no end reached and an
    // idle core makes the engine playing and buffering at once, so the interface need not wait for
    // the first event.
    m_playRequested = true;
    m_fileEnded = false;
    m_endOfFile = false;
    m_coreIdle = true;
    setPause(false);
    updatePlaybackState();
}

void MpvEngine::stop()
{
    if (!m_core)
        return;
    // A held open has to go first, or the arrival of the video output would start the stream after
    // it was stopped.
    m_core->holdOpen({});
    command({"stop"});
    m_playRequested = false;
    m_fileEnded = true;
    updatePlaybackState();
}

// Nothing is loaded: whatever played stops, and the failure goes the way libmpv's own do.
void MpvEngine::refuseAddress(const QString &url)
{
    stop();
    const QString text = StreamAddressPolicy::refusal(url);
    // Queued, so the error reaches listeners only after open() has returned. With the engine as
    // context object, the call is dropped if the engine is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, text] { emit errorOccurred(text); }, Qt::QueuedConnection);
}

void MpvEngine::holdOpenUntilVideoOutput()
{
    // Has to come before open(), which looks at whether this timer is running to decide between
    // holding and sending. A further call starts the wait anew.
    if (m_core)
        m_videoOutputWait.start();
}

void MpvEngine::videoOutputSettled()
{
    // Stopping the timer makes later opens go out directly. If attachVideoOutput() has already
    // sent the held one, sendHeldOpen() finds an empty address and sends nothing.
    m_videoOutputWait.stop();
    if (m_core)
        m_core->sendHeldOpen();
}

void MpvEngine::setHeaderFields(const HttpHeaders &headers)
{
    // A list node keeps commas inside a value (a browser User-Agent has them) from splitting it.
    QList<QByteArray> fields;
    for (const auto &[name, value] : headers)
        fields << (name + QStringLiteral(": ") + value).toUtf8();
    QList<mpv_node> values(fields.size());
    // Each node points into `fields`, and the list points into `values`, so both must stay alive
    // and unchanged until mpv_set_property() returns. No headers give an empty list, which clears
    // the option.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        values[i].format = MPV_FORMAT_STRING;
        values[i].u.string = fields[i].data();
    }
    mpv_node_list list{static_cast<int>(values.size()), values.data(), nullptr};
    mpv_node node;
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    mpv_set_property(m_core->handle(), "http-header-fields", MPV_FORMAT_NODE, &node);
}

void MpvEngine::play()
{
    if (!m_core)
        return;
    // "keep-open" leaves a finished file loaded at its end, so playing again means going back to
    // the start. The flag is cleared here without waiting for libmpv's report, because
    // updatePlaybackState() would otherwise still count the engine as not playing.
    if (m_endOfFile) {
        seek(0);
        m_endOfFile = false;
        emit endOfFileChanged(false);
    }
    m_playRequested = true;
    setPause(false);
    updatePlaybackState();
}

void MpvEngine::pause()
{
    if (!m_core)
        return;
    m_playRequested = false;
    setPause(true);
    updatePlaybackState();
}

void MpvEngine::togglePause()
{
    // Goes by the derived state rather than the pause flag: at the end of a file m_playing is
    // false although nothing was paused, so toggling replays from the start.
    if (m_playing)
        pause();
    else
        play();
}

void MpvEngine::seek(double seconds)
{
    // Fixed notation with four decimals keeps exponents out of the command: 5025.5 is sent as
    // "5025.5000".
    command({"seek", QByteArray::number(seconds, 'f', 4), "absolute"});
}

void MpvEngine::setVolume(double volume)
{
    if (!m_core || volume == m_volume)
        return;
    m_volume = volume;
    mpv_set_property_async(m_core->handle(), kNoReply, "volume", MPV_FORMAT_DOUBLE, &volume);
    emit volumeChanged(volume);
}

void MpvEngine::selectAudioTrack(const MediaTrack &track)
{
    if (!m_core)
        return;
    // Sent even when the recorded selection is the same; only the signal depends on a difference.
    // The id is "auto", "no" or a track number.
    setMpvProperty(QStringLiteral("aid"), track.id);
    if (m_currentAudioTrack == track)
        return;
    m_currentAudioTrack = track;
    emit selectedTracksChanged();
}

void MpvEngine::selectSubtitleTrack(const MediaTrack &track)
{
    if (!m_core)
        return;
    setMpvProperty(QStringLiteral("sid"), track.id);
    if (m_currentSubtitleTrack == track)
        return;
    m_currentSubtitleTrack = track;
    emit selectedTracksChanged();
}

bool MpvEngine::setMpvProperty(const QString &name, const QString &value)
{
    if (!m_core)
        return false;
    // Synchronous, so the temporary byte arrays outlive the call. False means that libmpv refused
    // the value or that there is no instance.
    return mpv_set_property_string(m_core->handle(), name.toUtf8().constData(),
                                   value.toUtf8().constData()) >= 0;
}

QString MpvEngine::mpvProperty(const QString &name) const
{
    if (!m_core)
        return {};
    // Null when the property is unavailable, which becomes a null QString, and mpv_free() accepts
    // null. The text is libmpv's allocation, so it is copied before being freed.
    char *value = mpv_get_property_string(m_core->handle(), name.toUtf8().constData());
    QString text = QString::fromUtf8(value);
    mpv_free(value);
    return text;
}

QFuture<MpvEngine::PropertyValues> MpvEngine::readProperties(const QStringList &names)
{
    if (!m_core)
        return QtFuture::makeReadyFuture(PropertyValues());
    // All names of one call share this id, and only requests libmpv accepts are counted: three
    // names with one refused leave two replies to wait for.
    const uint64_t id = ++m_lastReadId;
    auto read = std::make_unique<PendingRead>();
    read->promise.start();
    QFuture<PropertyValues> future = read->promise.future();
    for (const QString &name : names) {
        if (mpv_get_property_async(m_core->handle(), id, name.toUtf8().constData(),
                                   MPV_FORMAT_STRING) >= 0)
            ++read->outstanding;
    }
    // With no names, or with every request refused, no reply would ever complete the future, so it
    // finishes here with an empty result.
    if (read->outstanding == 0) {
        read->promise.addResult(PropertyValues());
        read->promise.finish();
        return future;
    }
    // Replies are read by drainEvents() on the engine's thread, so a call made on that thread
    // stores the entry before any reply can look for it.
    m_pendingReads.emplace(id, std::move(read));
    return future;
}

void MpvEngine::handlePropertyReply(uint64_t id, int error, const mpv_event_property &property)
{
    const auto found = m_pendingReads.find(id);
    if (found == m_pendingReads.end())
        return;
    PendingRead &read = *found->second;
    // A property that failed is left out of the values but still counts as answered below;
    // otherwise one unavailable property would keep the future open.
    if (error >= 0 && property.format == MPV_FORMAT_STRING)
        read.values.insert(QString::fromUtf8(property.name),
                           QString::fromUtf8(*static_cast<char **>(property.data)));
    if (--read.outstanding > 0)
        return;
    read.promise.addResult(read.values);
    read.promise.finish();
    m_pendingReads.erase(found);
}

// Completes each read with the values that have arrived so far, so nobody is left waiting on a
// future whose replies will not come.
void MpvEngine::finishPendingReads()
{
    for (auto &[id, read] : m_pendingReads) {
        read->promise.addResult(read->values);
        read->promise.finish();
    }
    m_pendingReads.clear();
}

QFuture<void> MpvEngine::release()
{
    // Answers to reads come no more once the instance is let go.
    finishPendingReads();
    if (!m_core)
        return QtFuture::makeReadyFuture();
    m_videoOutputWait.stop();
    // A renderer may still hold the core and attach its video output later; dropping the held open
    // keeps that from starting a stream.
    m_core->holdOpen({});
    mpv_handle *handle = m_core->handle();
    // After this returns libmpv calls us no more; queued drains find no core and do nothing.
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    command({"stop"});
    m_core->beginUnload();
    // Taken before the reference goes. It completes only after the last holder, possibly a
    // renderer, has let go of the core and the handle is destroyed.
    QFuture<void> destroyed = m_core->destroyed();
    m_core.reset();
    emit released();
    return destroyed;
}

void MpvEngine::wakeUp(void *context)
{
    // Runs on a libmpv thread: only hand over to the engine's own thread.
    auto *engine = static_cast<MpvEngine *>(context);
    // Several wakeups before the drain runs lead to a single queued call. The slot is invoked by
    // name, so renaming drainEvents() means changing the string too.
    if (!engine->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(engine, "drainEvents", Qt::QueuedConnection);
}

void MpvEngine::drainEvents()
{
    // Cleared before reading: an event that arrives during the loop then queues another drain.
    // Cleared afterwards, a wakeup between the last empty read and the clearing would be lost.
    m_drainQueued = false;
    // Checked on each round, because a slot called from handleEvent() may release the instance.
    while (m_core) {
        // A timeout of zero returns at once. The event belongs to libmpv and is valid only until
        // the next mpv_wait_event() on this handle, so handlers copy what they keep.
        const mpv_event *event = mpv_wait_event(m_core->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

void MpvEngine::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event.reply_userdata, *static_cast<mpv_event_property *>(event.data));
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        handlePropertyReply(event.reply_userdata, event.error,
                            *static_cast<mpv_event_property *>(event.data));
        break;
    case MPV_EVENT_LOG_MESSAGE:
        handleLogMessage(*static_cast<mpv_event_log_message *>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        handleFileStart();
        break;
    case MPV_EVENT_END_FILE:
        handleFileEnd(static_cast<mpv_event_end_file *>(event.data)->error);
        break;
    // Replies to asynchronous commands and property writes land here as well; nothing waits for
    // them.
    default:
        break;
    }
}

void MpvEngine::handlePropertyChange(uint64_t id, const mpv_event_property &property)
{
    // MPV_FORMAT_NONE means the property is unavailable at the moment, and its data must not be
    // read then.
    const bool present = property.format != MPV_FORMAT_NONE;
    switch (static_cast<Observed>(id)) {
    case Observed::timePos:
        readPosition(present ? static_cast<const int64_t *>(property.data) : nullptr);
        break;
    case Observed::duration:
        assign(this, m_duration, present ? *static_cast<double *>(property.data) : 0.0,
               &MpvEngine::durationChanged);
        break;
    case Observed::coreIdle:
        // An unavailable value counts as idle, so a wanted stream shows as buffering rather than
        // running.
        m_coreIdle = !present || *static_cast<int *>(property.data) != 0;
        updatePlaybackState();
        break;
    case Observed::eofReached: {
        const bool endOfFile = present && *static_cast<int *>(property.data) != 0;
        assign(this, m_endOfFile, endOfFile, &MpvEngine::endOfFileChanged);
        if (endOfFile)
            resetSelectedTracks();
        updatePlaybackState();
        break;
    }
    case Observed::videoParams:
        readVideoParams(present ? static_cast<mpv_node *>(property.data) : nullptr);
        break;
    // An unavailable list leaves the tracks known so far in place.
    case Observed::trackList:
        if (present)
            readTrackList(*static_cast<mpv_node *>(property.data));
        break;
    case Observed::subText:
        assign(this, m_subtitleText,
               present ? QString::fromUtf8(*static_cast<char **>(property.data)) : QString(),
               &MpvEngine::subtitleTextChanged);
        break;
    }
}

void MpvEngine::readPosition(const int64_t *seconds)
{
    // The first report proves that data flows, even when it is the start of the stream.
    const bool becameKnown = seconds && !m_positionKnown;
    m_positionKnown = seconds != nullptr;
    const double position = seconds ? double(*seconds) : 0.0;
    // From an unknown position, a first report of 0 equals the stored 0.0 but is still announced;
    // a second 0 is not. Null resets the position to 0.0 and makes the next report a first one
    // again.
    if (position == m_position && !becameKnown)
        return;
    m_position = position;
    emit positionChanged(position);
}

void MpvEngine::readVideoParams(const mpv_node *params)
{
    QSize size;
    if (params) {
        size = QSize(static_cast<int>(integerValue(*params, "dw")),
                     static_cast<int>(integerValue(*params, "dh")));
        const qint64 rotation = integerValue(*params, "rotate");
        // A quarter turn swaps the sides: 1920 by 1080 with a rotation of 90 becomes 1080 by 1920,
        // while 180 keeps the shape. Without parameters the size stays invalid, which tells
        // listeners there is no picture.
        if (rotation != 0 && rotation != 180)
            size.transpose();
    }
    if (size.isValid() && m_probesDecoding)
        teachDecodingProbe();
    assign(this, m_pictureSize, size, &MpvEngine::pictureSizeChanged);
}

void MpvEngine::teachDecodingProbe()
{
    // With a picture decoded, libmpv has made its choice.
    m_probesDecoding = false;
    HardwareDecodingProbe::learn(mpvProperty(QStringLiteral("hwdec-current")),
                                 mpvProperty(QStringLiteral("video-format")),
                                 mpvProperty(QStringLiteral("hwdec-codecs")));
}

void MpvEngine::readTrackList(const mpv_node &list)
{
    // Both lists begin with the automatic and "none" entries, so they are never empty. A stream
    // with one video and one audio track gives three audio entries and two subtitle entries, as
    // video tracks are skipped.
    MediaTrackList audio{MediaTrack::automatic(), MediaTrack::none()};
    MediaTrackList subtitles = audio;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node &entry = list.u.list->values[i];
            const MediaTrack track{QString::number(integerValue(entry, "id")),
                                   textValue(entry, "title"), textValue(entry, "lang")};
            const QString type = textValue(entry, "type");
            if (type == QLatin1String("audio"))
                audio << track;
            else if (type == QLatin1String("sub"))
                subtitles << track;
        }
    }
    // libmpv reports the list again when only a track's selection changes, which these entries do
    // not record, so the comparison spares listeners a needless rebuild.
    if (audio == m_audioTracks && subtitles == m_subtitleTracks)
        return;
    m_audioTracks = audio;
    m_subtitleTracks = subtitles;
    emit tracksChanged();
}

void MpvEngine::handleLogMessage(const mpv_event_log_message &message)
{
    // Stream addresses stay out of every line handed on: they carry credentials, and their
    // digits would read like an HTTP status.
    const QString text = withoutStreamAddresses(QString::fromUtf8(message.text).trimmed());
    qCDebug(lcPlayer).noquote() << "libmpv" << message.level
                                << QString::fromUtf8(message.prefix) + QLatin1Char(':') << text;
    // Levels grow with verbosity, so the extra lines requested for debugging stop at the console
    // and never reach the signals.
    if (message.log_level > MPV_LOG_LEVEL_WARN)
        return;
    emit logMessage(QString::fromUtf8(message.level), QString::fromUtf8(message.prefix), text);
    if (isErrorLine(message, text))
        emit errorOccurred(text);
}

void MpvEngine::handleFileStart()
{
    m_fileEnded = false;
    // A starting file counts as waiting for data until libmpv reports that the core is running.
    m_coreIdle = true;
    updatePlaybackState();
}

void MpvEngine::handleFileEnd(int error)
{
    m_fileEnded = true;
    setHeaderFields({});
    resetSelectedTracks();
    updatePlaybackState();
    // The error is zero for an ordinary end and negative for a failure, for example "end of file:
    // loading failed". It goes out last, so listeners find the state already updated.
    if (error < 0)
        emit errorOccurred(QStringLiteral("end of file: %1").arg(mpv_error_string(error)));
}

void MpvEngine::setPause(bool paused)
{
    int flag = paused ? 1 : 0;
    // Callers make sure there is an instance. libmpv copies the flag before returning, so a local
    // variable is enough.
    mpv_set_property_async(m_core->handle(), kNoReply, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::updatePlaybackState()
{
    const bool playing = m_playRequested && !m_endOfFile && !m_fileEnded;
    // Wanting to play while the core stands still is waiting for data.
    const bool buffering = playing && m_coreIdle;
    // Stored first, so a slot of playingChanged still reads the former buffering value.
    assign(this, m_playing, playing, &MpvEngine::playingChanged);
    assign(this, m_buffering, buffering, &MpvEngine::bufferingChanged);
}

void MpvEngine::resetSelectedTracks()
{
    if (m_currentAudioTrack == MediaTrack::automatic() &&
        m_currentSubtitleTrack == MediaTrack::automatic())
        return;
    // Both selections change before the one signal, so listeners never see a half-finished reset.
    m_currentAudioTrack = MediaTrack::automatic();
    m_currentSubtitleTrack = MediaTrack::automatic();
    emit selectedTracksChanged();
}

void MpvEngine::command(std::initializer_list<QByteArray> arguments)
{
    if (!m_core)
        return;
    QList<const char *> argv;
    for (const QByteArray &argument : arguments)
        argv << argument.constData();
    // libmpv finds the end of the arguments by this null. The pointers refer to the caller's byte
    // arrays, which live until the call returns, and libmpv copies them before that.
    argv << nullptr;
    mpv_command_async(m_core->handle(), kNoReply, argv.data());
}
