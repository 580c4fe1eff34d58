#pragma once

#include "player/media_track.h"
#include "player/mpv_core.h"
#include "services/player_modes.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

struct mpv_event;
struct mpv_event_log_message;
struct mpv_event_property;
struct mpv_node;

// One libmpv player for one stream. Turns libmpv's events into Qt signals on the thread the
// engine lives on, raising each state signal only when the value really changed. Pause is
// written only by the engine itself (input bindings are off), so "playing" follows the requests
// made here rather than libmpv's echo of them.
class MpvEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player creates one engine per stream.")
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool buffering READ isBuffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool endOfFile READ isEndOfFile NOTIFY endOfFileChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureSizeChanged)
    Q_PROPERTY(MediaTrackList audioTracks READ audioTracks NOTIFY tracksChanged)
    Q_PROPERTY(MediaTrackList subtitleTracks READ subtitleTracks NOTIFY tracksChanged)
    Q_PROPERTY(MediaTrack currentAudioTrack READ currentAudioTrack NOTIFY selectedTracksChanged)
    Q_PROPERTY(
        MediaTrack currentSubtitleTrack READ currentSubtitleTrack NOTIFY selectedTracksChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)

public:
    using HttpHeaders = QList<std::pair<QString, QString>>;
    using PropertyValues = QHash<QString, QString>;
    using Options = QList<std::pair<QByteArray, QByteArray>>;

    // Environment variable naming the audio output ("null" in tests and CI).
    static constexpr auto kAudioOutputVariable = "TAVRIN_AUDIO_OUTPUT";

    // Creates and initialises the libmpv instance; see creationError() for the outcome.
    explicit MpvEngine(qint64 bufferBytes, QObject *parent = nullptr);
    ~MpvEngine() override;

    // Empty when the instance exists, otherwise why it could not be created.
    QString creationError() const { return m_creationError; }
    bool isValid() const { return m_core != nullptr; }

    // The options every instance is created with, in the order they are set. Video starts off
    // ("vid" no, "vo" null) until a surface has a render context for it.
    static Options createOptions(qint64 bufferBytes);
    // Set after those where this libmpv knows them; an unknown one is skipped, not an error.
    static Options optionalOptions();

    // Writes "hwdec" and "demuxer-readahead-secs"; a failed write is ignored. Automatic decoding
    // asks for what an earlier instance found (HardwareDecodingProbe).
    void applyTuning(DecodingMode decoding, StreamMode streamMode);

    // Replaces whatever plays by `url` and starts playback; `headers` go with every request of
    // that stream. Playing is reported at once, before any data arrived. An address that
    // StreamAddressPolicy refuses is never loaded: errorOccurred() follows instead.
    void open(const QString &url, const HttpHeaders &headers);
    // While a surface makes its render context, an open waits for it, so libmpv starts the
    // stream with its video output in place: switching video on once the stream runs makes the
    // decoder wait for the next key frame, a second and more on many live channels. The wait
    // ends with videoOutputSettled(), or after a second at the latest.
    void holdOpenUntilVideoOutput();
    void videoOutputSettled();
    // Unloads the stream; the instance stays for the next open.
    void stop();
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void seek(double seconds);
    void setVolume(double volume);
    Q_INVOKABLE void selectAudioTrack(const MediaTrack &track);
    Q_INVOKABLE void selectSubtitleTrack(const MediaTrack &track);

    // Properties in mpv's text form; an absent value reads as the empty text.
    bool setMpvProperty(const QString &name, const QString &value);
    QString mpvProperty(const QString &name) const;
    // Reads properties in mpv's text form without waiting on libmpv's core, which may be busy
    // opening a stream: the answers arrive with the engine's events. A property that cannot be
    // read is left out. A release meanwhile completes the read with what has arrived.
    QFuture<PropertyValues> readProperties(const QStringList &names);

    // Stops playback and lets go of the instance. The future completes once libmpv has been
    // destroyed, which also waits for the surface to free its render context.
    QFuture<void> release();
    // The instance, for a surface's render context; null once released.
    MpvCorePtr core() const { return m_core; }

    bool isPlaying() const { return m_playing; }
    bool isBuffering() const { return m_buffering; }
    bool isEndOfFile() const { return m_endOfFile; }
    // Paused because pause() was asked for, with the stream still open.
    bool isPausedOnRequest() const { return !m_playRequested && !m_fileEnded; }
    // In whole seconds, which is all the overlay shows.
    double position() const { return m_position; }
    double duration() const { return m_duration; }
    QSize pictureSize() const { return m_pictureSize; }
    MediaTrackList audioTracks() const { return m_audioTracks; }
    MediaTrackList subtitleTracks() const { return m_subtitleTracks; }
    MediaTrack currentAudioTrack() const { return m_currentAudioTrack; }
    MediaTrack currentSubtitleTrack() const { return m_currentSubtitleTrack; }
    QString subtitleText() const { return m_subtitleText; }
    double volume() const { return m_volume; }

signals:
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void endOfFileChanged(bool endOfFile);
    void positionChanged(double position);
    void durationChanged(double duration);
    void pictureSizeChanged(QSize size);
    void tracksChanged();
    void selectedTracksChanged();
    void subtitleTextChanged(const QString &text);
    void volumeChanged(double volume);
    // A failure libmpv reported, as one line of text.
    void errorOccurred(const QString &text);
    // Every log line libmpv sends (level "warn" and more severe).
    void logMessage(const QString &level, const QString &prefix, const QString &text);
    // The engine let go of its instance; surfaces free their render contexts.
    void released();

private:
    static void wakeUp(void *context);
    Q_INVOKABLE void drainEvents();
    void setCreateOptions(qint64 bufferBytes);
    void observeProperties();
    void handleEvent(const mpv_event &event);
    void handlePropertyChange(uint64_t id, const mpv_event_property &property);
    void handlePropertyReply(uint64_t id, int error, const mpv_event_property &property);
    void finishPendingReads();
    void handleLogMessage(const mpv_event_log_message &message);
    void handleFileStart();
    void handleFileEnd(int error);
    void setHeaderFields(const HttpHeaders &headers);
    void refuseAddress(const QString &url);
    void setPause(bool paused);
    void updatePlaybackState();
    void readTrackList(const mpv_node &list);
    void readPosition(const int64_t *seconds);
    void readVideoParams(const mpv_node *params);
    void teachDecodingProbe();
    void resetSelectedTracks();
    void command(std::initializer_list<QByteArray> arguments);

    MpvCorePtr m_core;
    QString m_creationError;
    QTimer m_videoOutputWait;
    std::atomic_bool m_drainQueued = false;
    bool m_playRequested = false;
    bool m_fileEnded = false;
    bool m_coreIdle = true;
    bool m_playing = false;
    bool m_buffering = false;
    bool m_endOfFile = false;
    double m_position = 0;
    bool m_positionKnown = false;
    double m_duration = 0;
    double m_volume = 100;
    QSize m_pictureSize;
    // Created with "hwdec" "auto": the first picture shows what that finds on this machine.
    bool m_probesDecoding = true;
    MediaTrackList m_audioTracks{MediaTrack::automatic(), MediaTrack::none()};
    MediaTrackList m_subtitleTracks{MediaTrack::automatic(), MediaTrack::none()};
    MediaTrack m_currentAudioTrack = MediaTrack::automatic();
    MediaTrack m_currentSubtitleTrack = MediaTrack::automatic();
    QString m_subtitleText;

    struct PendingRead
    {
        QPromise<PropertyValues> promise;
        PropertyValues values;
        int outstanding = 0;
    };
    uint64_t m_lastReadId = 0;
    std::map<uint64_t, std::unique_ptr<PendingRead>> m_pendingReads;
};
