/*
 * Holds the audio and subtitle tracks of the playing stream together with the state of the picker
 * sheet that chooses among them. Lists and selection come in through setTracks() and
 * setSelection(), and the getters work their answers out anew from those members. Rows of the open
 * sheet are rebuilt on each request, so a row index means the same thing to sheetRows() and
 * chooseRow() as long as the tracks stay the same. A chosen row runs its action, which stores the
 * track as current and sends it out as a signal, and then the sheet closes.
 */
#include "screens/player/track_state.h"

#include "core/localization/locale_controller.h"

#include <QHash>

namespace {

const QColor kTurnOffColor(0xEF, 0x44, 0x44);

} // namespace

TrackState::TrackState(QObject *parent) : QObject(parent)
{
    // Row labels are built here: a new language redraws an open sheet.
    LocaleController::onTextsRetranslated(this, [this] { emit sheetChanged(); });
}

QString TrackState::languageName(const QString &code)
{
    // Built once, on the first call. The lookup uses the lower-case code, so "EN" and "en" both
    // give "English"; a code that is not listed, such as "swe", comes back as "SWE", and an empty
    // one stays empty.
    static const QHash<QString, QString> names{
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("fa"), QStringLiteral("فارسی")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("zh"), QStringLiteral("中文")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
    };
    return names.value(code.toLower(), code.toUpper());
}

void TrackState::setSubtitleSettings(const SubtitleSettings &settings)
{
    m_subtitleSettings = settings;
    emit subtitleStyleChanged();
    // subtitleVisible also depends on the enabled setting but notifies through tracksChanged(), so
    // the style signal alone would leave it stale.
    emit tracksChanged();
}

void TrackState::setTracks(const MediaTrackList &audio, const MediaTrackList &subtitles)
{
    m_audioTracks = audio;
    m_subtitleTracks = subtitles;
    emit tracksChanged();
    // An open sheet builds its rows from these lists and has to read them again.
    emit sheetChanged();
}

void TrackState::setSelection(const MediaTrack &audio, const MediaTrack &subtitle)
{
    m_currentAudioTrack = audio;
    m_currentSubtitleTrack = subtitle;
    emit tracksChanged();
    emit sheetChanged();
}

void TrackState::clear()
{
    // Only the tracks and the selection go: the live flag, the subtitle settings and an open sheet
    // stay as they are.
    m_audioTracks.clear();
    m_subtitleTracks.clear();
    m_currentAudioTrack.reset();
    m_currentSubtitleTrack.reset();
    emit tracksChanged();
    emit sheetChanged();
}

bool TrackState::audioChoiceOffered() const
{
    // The list starts with the "auto" and "no" pseudo tracks: two real tracks make four.
    return m_audioTracks.size() > 3;
}

QString TrackState::audioBadge() const
{
    // No badge without a real choice, or before a selection is known. A current track with the
    // language "en" gives "EN".
    if (!audioChoiceOffered() || !m_currentAudioTrack)
        return {};
    const QString language = m_currentAudioTrack->language;
    return language.isEmpty() ? QStringLiteral("AUDIO") : language.toUpper();
}

bool TrackState::isSubtitleOn() const
{
    // An unknown selection counts as off, and any track other than none() as on.
    return m_currentSubtitleTrack && m_currentSubtitleTrack->id != MediaTrack::none().id;
}

bool TrackState::subtitleVisible() const
{
    return m_subtitleSettings.enabled && isSubtitleOn();
}

QList<TrackState::TrackItem> TrackState::audioRows()
{
    QList<TrackItem> rows;
    for (qsizetype i = 0; i < m_audioTracks.size(); ++i) {
        const MediaTrack &track = m_audioTracks.at(i);
        // The label falls back from title to language to position: the third entry, with neither
        // title nor language, becomes "Track 3". The number counts every entry of the list.
        QString label = track.title;
        if (label.isEmpty())
            label = track.language.toUpper();
        if (label.isEmpty())
            label = tr("Track %1").arg(i + 1);
        // The action captures a copy of the track, so it still names the right one if the list is
        // replaced before it runs.
        rows << TrackItem{label,
                          m_currentAudioTrack && m_currentAudioTrack->id == track.id,
                          [this, track] { chooseAudio(track); },
                          {},
                          {}};
    }
    return rows;
}

QList<TrackState::TrackItem> TrackState::subtitleRows()
{
    const MediaTrack off = MediaTrack::none();
    // Row 0 is the off row, so the track at list index 0 stands in row 1. While the selection is
    // unknown, no row is marked.
    QList<TrackItem> rows{TrackItem{
        tr("Turn off subtitles"), m_currentSubtitleTrack && m_currentSubtitleTrack->id == off.id,
        [this, off] { chooseSubtitle(off); }, QStringLiteral("subtitles_off"), kTurnOffColor}};
    for (qsizetype i = 0; i < m_subtitleTracks.size(); ++i) {
        const MediaTrack &track = m_subtitleTracks.at(i);
        QString label = track.title;
        if (label.isEmpty() && !track.language.isEmpty())
            label = languageName(track.language);
        if (label.isEmpty())
            label = tr("Subtitle %1").arg(i + 1);
        rows << TrackItem{label,
                          m_currentSubtitleTrack && m_currentSubtitleTrack->id == track.id,
                          [this, track] { chooseSubtitle(track); },
                          {},
                          {}};
    }
    return rows;
}

QString TrackState::sheetTitle() const
{
    switch (m_sheet) {
    case Sheet::audio:
        return tr("Audio Track");
    case Sheet::subtitles:
        return tr("Subtitles");
    case Sheet::none:
        break;
    }
    return {};
}

QString TrackState::sheetIcon() const
{
    // A closed sheet gets the subtitles icon too; only the title becomes empty.
    return m_sheet == Sheet::audio ? QStringLiteral("equalizer") : QStringLiteral("subtitles");
}

QList<TrackState::TrackItem> TrackState::openRows()
{
    switch (m_sheet) {
    case Sheet::audio:
        return audioRows();
    case Sheet::subtitles:
        return subtitleRows();
    case Sheet::none:
        break;
    }
    return {};
}

QVariantList TrackState::sheetRows()
{
    QVariantList rows;
    // The action stays on this side: the view gets plain values and hands back a row number for
    // chooseRow().
    for (const TrackItem &row : openRows())
        rows << QVariantMap{
            {QStringLiteral("label"), row.label},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("icon"), row.icon},
            {QStringLiteral("iconColor"), row.iconColor ? QVariant(*row.iconColor) : QVariant()}};
    return rows;
}

void TrackState::showAudioPicker()
{
    // An empty list, as after clear(), gives a message instead of a sheet without rows.
    if (m_audioTracks.isEmpty()) {
        emit messageRequested(tr("No multiple audio tracks found in this stream"));
        return;
    }
    openSheet(Sheet::audio);
}

void TrackState::showSubtitlePicker()
{
    openSheet(Sheet::subtitles);
}

void TrackState::openSheet(Sheet sheet)
{
    m_sheet = sheet;
    emit sheetChanged();
}

void TrackState::chooseRow(int row)
{
    // The local list keeps the action alive while it runs, even if a handler changes the tracks.
    // With no sheet open the list is empty and every row is refused.
    const QList<TrackItem> rows = openRows();
    if (row < 0 || row >= rows.size())
        return;
    rows.at(row).action();
    closeSheet();
}

void TrackState::closeSheet()
{
    if (m_sheet == Sheet::none)
        return;
    // Cleared before the signal, so that bindings which read the state again find the sheet
    // closed.
    m_sheet = Sheet::none;
    emit sheetChanged();
}

void TrackState::chooseAudio(const MediaTrack &track)
{
    // Whether the engine took it is not checked: the row shows as chosen from now on.
    m_currentAudioTrack = track;
    // The new choice is stored before either signal goes out, so handlers already read it. The
    // sheet is redrawn by closeSheet(), which chooseRow() calls next.
    emit tracksChanged();
    emit audioTrackChosen(track);
}

void TrackState::chooseSubtitle(const MediaTrack &track)
{
    // The off row arrives here with none(), which turns isSubtitleOn() false.
    m_currentSubtitleTrack = track;
    emit tracksChanged();
    emit subtitleTrackChosen(track);
}
