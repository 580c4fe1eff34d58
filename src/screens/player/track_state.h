#pragma once

#include "player/media_track.h"
#include "services/player_modes.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The playing stream's audio and subtitle tracks as the engine reports them, what the top bar
// offers from them, the picker sheets that choose among them, and the subtitle style. It holds
// no engine: a choice goes out as audioTrackChosen() or subtitleTrackChosen().
class TrackState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its track state.")
    Q_PROPERTY(bool audioChoiceOffered READ audioChoiceOffered NOTIFY tracksChanged)
    Q_PROPERTY(QString audioBadge READ audioBadge NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitlesOffered READ subtitlesOffered NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitleOn READ isSubtitleOn NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitleVisible READ subtitleVisible NOTIFY tracksChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor NOTIFY subtitleStyleChanged)
    Q_PROPERTY(QColor subtitleBackground READ subtitleBackground NOTIFY subtitleStyleChanged)
    Q_PROPERTY(double subtitleSize READ subtitleSize NOTIFY subtitleStyleChanged)
    Q_PROPERTY(bool sheetOpen READ isSheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetIcon READ sheetIcon NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetRows READ sheetRows NOTIFY sheetChanged)

public:
    enum class Sheet
    {
        none,
        audio,
        subtitles,
    };

    // One row of a picker sheet.
    struct TrackItem
    {
        QString label;
        bool selected = false;
        std::function<void()> action;
        QString icon;
        std::optional<QColor> iconColor;
    };

    explicit TrackState(QObject *parent = nullptr);

    // The language's own name for the codes the subtitle labels know; any other code in upper
    // case.
    static QString languageName(const QString &code);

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
    std::optional<MediaTrack> currentAudioTrack() const { return m_currentAudioTrack; }
    std::optional<MediaTrack> currentSubtitleTrack() const { return m_currentSubtitleTrack; }
    bool audioChoiceOffered() const;
    QString audioBadge() const;
    bool subtitlesOffered() const { return m_live || !m_subtitleTracks.isEmpty(); }
    // What the subtitles button of the top bar shows.
    bool isSubtitleOn() const;
    // Whether the subtitle text is drawn: also off when the settings turn subtitles off.
    bool subtitleVisible() const;
    QColor subtitleColor() const { return QColor::fromRgba(m_subtitleSettings.textColor); }
    QColor subtitleBackground() const
    {
        return QColor::fromRgba(m_subtitleSettings.backgroundColor);
    }
    double subtitleSize() const { return m_subtitleSettings.size; }

    // The rows of each sheet; their actions make the choice.
    QList<TrackItem> audioRows();
    QList<TrackItem> subtitleRows();

    Sheet sheet() const { return m_sheet; }
    bool isSheetOpen() const { return m_sheet != Sheet::none; }
    QString sheetTitle() const;
    QString sheetIcon() const;
    QVariantList sheetRows();

    // Opens the audio sheet, or says that the stream has no choice of sound.
    Q_INVOKABLE void showAudioPicker();
    Q_INVOKABLE void showSubtitlePicker();
    // A tap on a row of the open sheet: the choice is made and the sheet closes.
    Q_INVOKABLE void chooseRow(int row);
    Q_INVOKABLE void closeSheet();

signals:
    void tracksChanged();
    void subtitleStyleChanged();
    void sheetChanged();
    void audioTrackChosen(const MediaTrack &track);
    void subtitleTrackChosen(const MediaTrack &track);
    // A brief message for the bottom of the page.
    void messageRequested(const QString &text);

private:
    void chooseAudio(const MediaTrack &track);
    void chooseSubtitle(const MediaTrack &track);
    void openSheet(Sheet sheet);
    QList<TrackItem> openRows();

    bool m_live = false;
    SubtitleSettings m_subtitleSettings;
    MediaTrackList m_audioTracks;
    MediaTrackList m_subtitleTracks;
    std::optional<MediaTrack> m_currentAudioTrack;
    std::optional<MediaTrack> m_currentSubtitleTrack;
    Sheet m_sheet = Sheet::none;
};
