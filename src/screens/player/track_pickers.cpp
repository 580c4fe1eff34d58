/*
 * Holds the track lists, the selection and the subtitle settings, and derives from them what the
 * page offers. Setters store their values before they signal, so handlers read the new state.
 */
#include "screens/player/track_pickers.h"

void TrackPickers::setSubtitleSettings(const SubtitleSettings &settings)
{
    m_subtitleSettings = settings;
    emit subtitleStyleChanged();
    // The enabled setting also decides subtitleVisible, so the track signal is needed too.
    emit tracksChanged();
}

void TrackPickers::setTracks(const MediaTrackList &audio, const MediaTrackList &subtitles)
{
    m_audioTracks = audio;
    m_subtitleTracks = subtitles;
    emit tracksChanged();
}

void TrackPickers::setSelection(const MediaTrack &audio, const MediaTrack &subtitle)
{
    m_currentAudioTrack = audio;
    m_currentSubtitleTrack = subtitle;
    emit tracksChanged();
}

void TrackPickers::clear()
{
    m_audioTracks.clear();
    m_subtitleTracks.clear();
    // Without a selection the badge is empty and no subtitle counts as visible.
    m_currentAudioTrack.reset();
    m_currentSubtitleTrack.reset();
    emit tracksChanged();
}

bool TrackPickers::audioChoiceOffered() const
{
    // The list starts with the "auto" and "no" pseudo tracks: two real tracks make four.
    return m_audioTracks.size() > 3;
}

QString TrackPickers::audioBadge() const
{
    if (!audioChoiceOffered() || !m_currentAudioTrack)
        return {};
    // "en" is shown as "EN"; a track without a language gets the general label.
    const QString language = m_currentAudioTrack->language;
    return language.isEmpty() ? QStringLiteral("AUDIO") : language.toUpper();
}

bool TrackPickers::subtitleVisible() const
{
    // Subtitles switched off can still be a selected track, so its id is compared too.
    return m_subtitleSettings.enabled && m_currentSubtitleTrack &&
           m_currentSubtitleTrack->id != MediaTrack::none().id;
}
