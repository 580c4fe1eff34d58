#pragma once

#include "player/media_track.h"
#include "services/player_modes.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The playing stream's audio and subtitle tracks as the engine reports them, what the top bar
// offers from them, and the subtitle style. The pickers themselves come with the track panels.
class TrackPickers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its track pickers.")
    Q_PROPERTY(bool audioChoiceOffered READ audioChoiceOffered NOTIFY tracksChanged)
    Q_PROPERTY(QString audioBadge READ audioBadge NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitlesOffered READ subtitlesOffered NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitleVisible READ subtitleVisible NOTIFY tracksChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor NOTIFY subtitleStyleChanged)
    Q_PROPERTY(QColor subtitleBackground READ subtitleBackground NOTIFY subtitleStyleChanged)
    Q_PROPERTY(double subtitleSize READ subtitleSize NOTIFY subtitleStyleChanged)

public:
    using QObject::QObject;

    void setLive(bool live) { m_live = live; }
    void setSubtitleSettings(const SubtitleSettings &settings);
    bool subtitlesEnabled() const { return m_subtitleSettings.enabled; }
    // The engine's lists and selection; the lists start with the "auto" and "no" tracks.
    void setTracks(const MediaTrackList &audio, const MediaTrackList &subtitles);
    void setSelection(const MediaTrack &audio, const MediaTrack &subtitle);
    // Another entry opens: nothing is known of its tracks yet.
    void clear();

    MediaTrackList audioTracks() const { return m_audioTracks; }
    MediaTrackList subtitleTracks() const { return m_subtitleTracks; }
    bool audioChoiceOffered() const;
    QString audioBadge() const;
    bool subtitlesOffered() const { return m_live || !m_subtitleTracks.isEmpty(); }
    bool subtitleVisible() const;
    QColor subtitleColor() const { return QColor::fromRgba(m_subtitleSettings.textColor); }
    QColor subtitleBackground() const
    {
        return QColor::fromRgba(m_subtitleSettings.backgroundColor);
    }
    double subtitleSize() const { return m_subtitleSettings.size; }

signals:
    void tracksChanged();
    void subtitleStyleChanged();

private:
    bool m_live = false;
    SubtitleSettings m_subtitleSettings;
    MediaTrackList m_audioTracks;
    MediaTrackList m_subtitleTracks;
    std::optional<MediaTrack> m_currentAudioTrack;
    std::optional<MediaTrack> m_currentSubtitleTrack;
};
