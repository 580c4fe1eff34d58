#pragma once

#include "services/player_modes.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class StoreWriteCheck;

// The settings screen: every stored preference the user can change, the parental lock's PIN
// flows, clearing the watch history, the version text and the exit. Each choice is stored at
// once; there is no separate save step.
class SettingsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY settingsChanged)
    Q_PROPERTY(QString sortOrder READ sortOrder NOTIFY settingsChanged)
    Q_PROPERTY(QString contentFilter READ contentFilter NOTIFY settingsChanged)
    Q_PROPERTY(bool continueWatching READ continueWatching NOTIFY settingsChanged)
    Q_PROPERTY(bool backgroundNotifications READ backgroundNotifications NOTIFY settingsChanged)
    Q_PROPERTY(QString decodingMode READ decodingMode NOTIFY settingsChanged)
    Q_PROPERTY(QString streamMode READ streamMode NOTIFY settingsChanged)
    Q_PROPERTY(bool subtitlesEnabled READ subtitlesEnabled NOTIFY settingsChanged)
    Q_PROPERTY(double subtitleSize READ subtitleSize NOTIFY settingsChanged)
    Q_PROPERTY(QString subtitleColor READ subtitleColor NOTIFY settingsChanged)
    Q_PROPERTY(QString subtitleBackground READ subtitleBackground NOTIFY settingsChanged)
    Q_PROPERTY(bool parentalEnabled READ parentalEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString pinPrompt READ pinPrompt NOTIFY pinRequested)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)

public:
    static constexpr qreal kCardSlot = 128;
    static constexpr qreal kGridPadding = 14;
    static constexpr qreal kCardSpacing = 10;
    static constexpr qreal kMaxCardSide = 118;
    static constexpr int kMinColumns = 2;
    static constexpr int kMaxColumns = 10;

    // What the PIN dialog currently asks for.
    enum class PinStep
    {
        None,
        NewPinToEnable,
        CurrentPinToDisable,
        CurrentPinToChange,
        NewPinToChange
    };
    Q_ENUM(PinStep)

    explicit SettingsScreenState(QObject *parent = nullptr);

    // Card geometry for a body of width `width`, before the padding is taken off.
    Q_INVOKABLE static int columnsFor(qreal width);
    Q_INVOKABLE static qreal cardSideFor(qreal width);
    // How many cards of that side fit in one row inside the padding.
    Q_INVOKABLE static int cardsPerRowFor(qreal width);

    QVariantList cards() const;
    QString selectedLanguage() const { return m_selectedLanguage; }
    QString sortOrder() const { return m_sortOrder; }
    QString contentFilter() const { return m_contentFilter; }
    bool continueWatching() const { return m_continueWatching; }
    bool backgroundNotifications() const { return m_backgroundNotifications; }
    QString decodingMode() const;
    QString streamMode() const;
    bool subtitlesEnabled() const { return m_subtitles.enabled; }
    double subtitleSize() const { return m_subtitles.size; }
    QString subtitleColor() const;
    QString subtitleBackground() const;
    bool parentalEnabled() const { return m_parentalEnabled; }
    QString pinRecord() const { return m_pinRecord; }
    QString pinPrompt() const;
    PinStep pinStep() const { return m_pinStep; }
    QString versionText() const { return m_versionText; }

    void loadSettings();
    void loadAppVersion();

    Q_INVOKABLE void chooseLanguage(const QString &languageCode);
    Q_INVOKABLE void chooseContentFilter(const QString &filter);
    Q_INVOKABLE void chooseSortOrder(const QString &order);
    Q_INVOKABLE void chooseContinueWatching(bool enabled);
    Q_INVOKABLE void chooseBackgroundNotifications(bool enabled);
    Q_INVOKABLE void chooseDecodingMode(const QString &mode);
    Q_INVOKABLE void chooseStreamMode(const QString &mode);
    Q_INVOKABLE void chooseSubtitlesEnabled(bool enabled);
    Q_INVOKABLE void chooseSubtitleSize(double size);
    // Colours as eight hexadecimal digits, alpha first.
    Q_INVOKABLE void chooseSubtitleColor(const QString &argb);
    Q_INVOKABLE void chooseSubtitleBackground(const QString &argb);

    // The lock's switch was touched: asks for a new PIN when off, the current one when on.
    Q_INVOKABLE void toggleParentalLock();
    Q_INVOKABLE void changePin();
    // The PIN dialog was confirmed with `entry` (possibly empty) or cancelled.
    Q_INVOKABLE void submitPin(const QString &entry);
    Q_INVOKABLE void cancelPin();

    // Runs after the user confirmed: "movie", "series" or "all".
    Q_INVOKABLE void clearHistory(const QString &kind);
    Q_INVOKABLE void exitApplication();

signals:
    void cardsChanged();
    void settingsChanged();
    void versionTextChanged();
    // The view shows the PIN dialog with `pinPrompt` as its title.
    void pinRequested();
    // A brief message at the bottom of the window.
    void messageRequested(const QString &text);

private:
    // After the writes of one choice: when the store refused them, the screen shows what is
    // really stored and says that the change was not kept.
    void reportIfNotStored(const StoreWriteCheck &check);
    void askForPin(PinStep step);
    void applyNewPin(const QString &entry, bool announce);

    QString m_selectedLanguage;
    QString m_sortOrder = QStringLiteral("default");
    QString m_contentFilter = QStringLiteral("all");
    bool m_continueWatching = true;
    bool m_backgroundNotifications = true;
    DecodingMode m_decodingMode = DecodingMode::auto_;
    StreamMode m_streamMode = StreamMode::balanced;
    SubtitleSettings m_subtitles;
    bool m_parentalEnabled = false;
    QString m_pinRecord;
    PinStep m_pinStep = PinStep::None;
    QString m_versionText;
};
