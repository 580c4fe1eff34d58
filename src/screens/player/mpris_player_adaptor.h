/*
 * Declares the D-Bus face of the player, whose properties, slots and signal Qt exposes to media
 * clients under the declared interface name. Its member names are the bus names, so renaming a
 * property, slot or signal changes what clients can call.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MprisRemote;

// org.mpris.MediaPlayer2.Player: playback state, the playing entry and the transport.
// Rates other than 1 are not offered; the volume is the page's own and read-only here.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPlay)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MprisRemote *remote);

    QString playbackStatus() const;
    // Serves Rate, MinimumRate and MaximumRate alike, which tells clients that the speed cannot be
    // changed.
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    double volume() const;
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canSeek() const;
    // Constant, while the other Can properties follow the page.
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // An offset in microseconds relative to the current position; negative values go back.
    void Seek(qlonglong Offset);
    // An absolute position in microseconds, which counts only while TrackId still names the
    // current entry.
    void SetPosition(const QDBusObjectPath &TrackId, qlonglong Position);
    // Only the page's own entries play here.
    void OpenUri(const QString &) {}

signals:
    void Seeked(qlonglong Position);

private:
    MprisRemote *m_remote;
};
