/*
 * Holds a copy of the stored settings for the view and writes each choice through to the services
 * that keep it. A choice updates the copy, signals, writes, and then asks a StoreWriteCheck
 * whether the write failed; if so, the settings are read again and a message is sent. The PIN
 * flows stretch over several calls, with m_pinStep remembering in between which answer the dialog
 * is waiting for. The card geometry functions are static and depend on the width alone.
 */
#include "screens/settings/settings_screen_state.h"

#include "core/localization/locale_controller.h"
#include "platform/app_info.h"
#include "platform/store_write_check.h"
#include "services/background_notification_service.h"
#include "services/content_prefs_service.h"
#include "services/parental_pin.h"
#include "services/player_settings_service.h"
#include "services/watch_progress_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One grid card as plain literals, which lets the table be constexpr; cards() turns each entry
// into a map for the view.
struct CardSpec
{
    const char *key;
    const char *icon;
    // Source text that is only marked for translation; cards() looks the translation up each time
    // it is called.
    const char *title;
    const char *accent;
};

// The card order is the order of the grid.
constexpr CardSpec kCards[] = {
    {"language", "language", QT_TRANSLATE_NOOP("SettingsScreenState", "Language"), "#6366F1"},
    {"contentFilter", "filter_list", QT_TRANSLATE_NOOP("SettingsScreenState", "Content Filtering"),
     "#2FA4FF"},
    {"sortOrder", "sort", QT_TRANSLATE_NOOP("SettingsScreenState", "Channels Sort Order"),
     "#2FA4FF"},
    {"continueWatching", "history",
     QT_TRANSLATE_NOOP("SettingsScreenState", "Show Continue Watching"), "#4ECDC4"},
    {"backgroundNotifications", "notifications_active",
     QT_TRANSLATE_NOOP("SettingsScreenState", "Background Notifications"), "#4ECDC4"},
    {"decodingMode", "memory", QT_TRANSLATE_NOOP("SettingsScreenState", "Decoder Mode"), "#FFB319"},
    {"streamMode", "speed", QT_TRANSLATE_NOOP("SettingsScreenState", "Stream Mode"), "#FFB319"},
    {"networkDiagnostics", "network_check",
     QT_TRANSLATE_NOOP("SettingsScreenState", "Network Diagnostics"), "#FFB319"},
    {"subtitles", "closed_caption", QT_TRANSLATE_NOOP("SettingsScreenState", "Subtitles Settings"),
     "#9B6DFF"},
    {"parental", "family_restroom", QT_TRANSLATE_NOOP("SettingsScreenState", "Parental Control"),
     "#FF6B6B"},
    {"watchHistory", "cleaning_services", QT_TRANSLATE_NOOP("SettingsScreenState", "Watch History"),
     "#FF9800"},
    {"about", "info", QT_TRANSLATE_NOOP("SettingsScreenState", "About App"), "#8A94A6"},
    {"exit", "logout", QT_TRANSLATE_NOOP("SettingsScreenState", "Exit"), "#F44336"},
};

// Text that gives no colour yields `fallback`. The callers pass the colour in use, so such input
// leaves it as it was.
QRgb colorFromArgbText(const QString &argb, QRgb fallback)
{
    return PlayerSettingsService::colorFromText(argb).value_or(fallback);
}

} // namespace

SettingsScreenState::SettingsScreenState(QObject *parent) : QObject(parent)
{
    if (LocaleController *locale = LocaleController::global())
        m_selectedLanguage = locale->locale();
    // Titles are translated when cards() runs, so after a language change the view has to read the
    // list again.
    LocaleController::onTextsRetranslated(this, [this] { emit cardsChanged(); });
    loadSettings();
    loadAppVersion();
}

// Width 600 gives 600 / 128 = 4.69, so 4 columns; 200 gives 1, raised to kMinColumns, and 2000
// gives 15, cut to kMaxColumns.
int SettingsScreenState::columnsFor(qreal width)
{
    return std::clamp(int(std::floor(width / kCardSlot)), kMinColumns, kMaxColumns);
}

// Divides what is left after the gaps between the columns. At 600 that is (600 - 30) / 4 = 142.5,
// cut to 118; at 230 it is (230 - 10) / 2 = 110, which stays. The lower bound keeps a width
// smaller than the gaps from giving a negative side.
qreal SettingsScreenState::cardSideFor(qreal width)
{
    const int columns = columnsFor(width);
    return std::clamp((width - (columns - 1) * kCardSpacing) / columns, 0.0, kMaxCardSide);
}

int SettingsScreenState::cardsPerRowFor(qreal width)
{
    const qreal side = cardSideFor(width);
    const qreal available = width - 2 * kGridPadding;
    // One spacing is added to the available width because n cards need only n - 1 gaps. At 600
    // this is (572 + 10) / (118 + 10) = 4.5, so 4 cards. The result can differ from columnsFor():
    // at 2000 the columns stop at 10, yet 15 cards fit. Even width 0 gives 1.
    return std::max(1, int(std::floor((available + kCardSpacing) / (side + kCardSpacing))));
}

QVariantList SettingsScreenState::cards() const
{
    QVariantList cards;
    for (const CardSpec &card : kCards)
        cards << QVariantMap{
            {QStringLiteral("key"), QString::fromLatin1(card.key)},
            {QStringLiteral("icon"), QString::fromLatin1(card.icon)},
            {QStringLiteral("title"), tr(card.title)},
            {QStringLiteral("accent"), QString::fromLatin1(card.accent)},
        };
    return cards;
}

QString SettingsScreenState::decodingMode() const
{
    return PlayerSettingsService::nameOf(m_decodingMode);
}

QString SettingsScreenState::streamMode() const
{
    return PlayerSettingsService::nameOf(m_streamMode);
}

QString SettingsScreenState::subtitleColor() const
{
    return PlayerSettingsService::colorToText(m_subtitles.textColor);
}

QString SettingsScreenState::subtitleBackground() const
{
    return PlayerSettingsService::colorToText(m_subtitles.backgroundColor);
}

QString SettingsScreenState::pinPrompt() const
{
    // The text depends on what has to be typed, not on why, so two steps share each prompt. With
    // no step pending it is empty.
    switch (m_pinStep) {
    case PinStep::NewPinToEnable:
    case PinStep::NewPinToChange:
        return tr("Enter new PIN code (4 digits)");
    case PinStep::CurrentPinToDisable:
    case PinStep::CurrentPinToChange:
        return tr("Enter current PIN code");
    case PinStep::None:
        break;
    }
    return {};
}

// Signals once, after the last field is set, so a listener does not see a half-loaded mix. The
// constructor calls this, and reportIfNotStored() calls it again after a refused write.
void SettingsScreenState::loadSettings()
{
    // When loadAll() returns nothing, the defaults of SubtitleSettings apply.
    m_subtitles = PlayerSettingsService::loadAll().value_or(SubtitleSettings{});
    m_decodingMode = PlayerSettingsService::getDecodingMode();
    m_streamMode = PlayerSettingsService::getStreamMode();
    m_sortOrder = ContentPrefsService::getSortOrder();
    m_contentFilter = ContentPrefsService::getContentFilter();
    m_continueWatching = ContentPrefsService::getContinueWatchingEnabled();
    m_backgroundNotifications = BackgroundNotificationService::isEnabled();
    m_parentalEnabled = ParentalPin::isEnabled();
    m_pinRecord = ParentalPin::storedRecord();
    emit settingsChanged();
}

void SettingsScreenState::loadAppVersion()
{
    m_versionText =
        QStringLiteral("Tavrin Player v%1 (%2)").arg(AppInfo::version(), AppInfo::buildNumber());
    emit versionTextChanged();
}

void SettingsScreenState::chooseLanguage(const QString &languageCode)
{
    const StoreWriteCheck check;
    m_selectedLanguage = languageCode;
    emit settingsChanged();
    // Without a global controller no locale is set, and the new code is held only in this object.
    if (LocaleController *locale = LocaleController::global())
        locale->setLocale(languageCode);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseContentFilter(const QString &filter)
{
    // Created before the write, since it is asked afterwards whether a write failed. The field and
    // the signal come ahead of the write, so the view shows the choice right away; after a failure
    // loadSettings() puts the stored value back.
    const StoreWriteCheck check;
    m_contentFilter = filter;
    emit settingsChanged();
    ContentPrefsService::setContentFilter(filter);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseSortOrder(const QString &order)
{
    const StoreWriteCheck check;
    m_sortOrder = order;
    emit settingsChanged();
    ContentPrefsService::setSortOrder(order);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseContinueWatching(bool enabled)
{
    const StoreWriteCheck check;
    m_continueWatching = enabled;
    emit settingsChanged();
    ContentPrefsService::setContinueWatchingEnabled(enabled);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseBackgroundNotifications(bool enabled)
{
    const StoreWriteCheck check;
    m_backgroundNotifications = enabled;
    emit settingsChanged();
    // The switch is stored at once; the timer follows when the desktop's scheduler answers.
    QCoro::connect(BackgroundNotificationService::setEnabled(enabled), this, [] {});
    // Runs as soon as setEnabled() first waits or ends, so it does not hold the view up for the
    // scheduler's answer.
    reportIfNotStored(check);
}

void SettingsScreenState::chooseDecodingMode(const QString &mode)
{
    const StoreWriteCheck check;
    // The name becomes the enum first, so the view reads back the name of the mode really chosen,
    // not the text it passed in.
    m_decodingMode = PlayerSettingsService::decodingModeFromName(mode);
    emit settingsChanged();
    PlayerSettingsService::setDecodingMode(m_decodingMode);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseStreamMode(const QString &mode)
{
    const StoreWriteCheck check;
    m_streamMode = PlayerSettingsService::streamModeFromName(mode);
    emit settingsChanged();
    PlayerSettingsService::setStreamMode(m_streamMode);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseSubtitlesEnabled(bool enabled)
{
    const StoreWriteCheck check;
    m_subtitles.enabled = enabled;
    emit settingsChanged();
    PlayerSettingsService::setSubtitlesEnabled(enabled);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseSubtitleSize(double size)
{
    const StoreWriteCheck check;
    m_subtitles.size = size;
    emit settingsChanged();
    PlayerSettingsService::setSubtitleSize(size);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseSubtitleColor(const QString &argb)
{
    const StoreWriteCheck check;
    m_subtitles.textColor = colorFromArgbText(argb, m_subtitles.textColor);
    emit settingsChanged();
    // Text that gave no colour still gets here; the present colour is then simply stored again.
    PlayerSettingsService::setSubtitleColor(m_subtitles.textColor);
    reportIfNotStored(check);
}

void SettingsScreenState::chooseSubtitleBackground(const QString &argb)
{
    const StoreWriteCheck check;
    m_subtitles.backgroundColor = colorFromArgbText(argb, m_subtitles.backgroundColor);
    emit settingsChanged();
    PlayerSettingsService::setSubtitleBgColor(m_subtitles.backgroundColor);
    reportIfNotStored(check);
}

void SettingsScreenState::reportIfNotStored(const StoreWriteCheck &check)
{
    if (!check.failed())
        return;
    // Reloading comes first, so the fields have been read again by the time a listener gets the
    // message.
    loadSettings();
    emit messageRequested(StoreWriteCheck::failureMessage());
}

void SettingsScreenState::askForPin(PinStep step)
{
    // Set before the signal, because the view reads pinPrompt again on pinRequested() and the
    // prompt depends on the step.
    m_pinStep = step;
    emit pinRequested();
}

void SettingsScreenState::toggleParentalLock()
{
    // m_parentalEnabled stays as it is until submitPin() has dealt with the answer, so cancelling
    // has nothing to undo.
    askForPin(m_parentalEnabled ? PinStep::CurrentPinToDisable : PinStep::NewPinToEnable);
}

void SettingsScreenState::changePin()
{
    // submitPin() moves on to the new PIN only after this one has been verified.
    askForPin(PinStep::CurrentPinToChange);
}

void SettingsScreenState::cancelPin()
{
    // No signal here: pinRequested() would make the view show the dialog again.
    m_pinStep = PinStep::None;
}

void SettingsScreenState::applyNewPin(const QString &entry, bool announce)
{
    // An entry that is not acceptable ends the flow with nothing stored, changed or announced.
    if (!ParentalPin::isAcceptable(entry))
        return;
    const StoreWriteCheck check;
    m_pinRecord = ParentalPin::savePin(true, entry);
    m_parentalEnabled = true;
    emit settingsChanged();
    // A refused write must not reach the success message. The reload replaces the two fields set
    // just above with what is stored.
    if (check.failed()) {
        reportIfNotStored(check);
        return;
    }
    if (announce)
        emit messageRequested(tr("PIN code changed successfully"));
}

// Acts on one answer according to the step it was asked for. Changing a PIN takes two rounds: a
// verified CurrentPinToChange asks again with NewPinToChange, and that answer goes to
// applyNewPin().
void SettingsScreenState::submitPin(const QString &entry)
{
    // Cleared before anything else, so a repeated confirmation finds None and does nothing.
    // Clearing it at the end instead would wipe out the step that askForPin() sets below.
    const PinStep step = std::exchange(m_pinStep, PinStep::None);
    switch (step) {
    case PinStep::None:
        return;
    case PinStep::NewPinToEnable:
        applyNewPin(entry, false);
        return;
    case PinStep::NewPinToChange:
        applyNewPin(entry, true);
        return;
    case PinStep::CurrentPinToDisable:
    case PinStep::CurrentPinToChange:
        break;
    }
    // A wrong PIN ends the flow, as the step is already None; the user has to start again.
    if (!ParentalPin::verifyPin(entry)) {
        emit messageRequested(tr("Incorrect PIN code"));
        return;
    }
    if (step == PinStep::CurrentPinToChange) {
        askForPin(PinStep::NewPinToChange);
        return;
    }
    // Only CurrentPinToDisable gets this far: the lock goes off and an empty PIN is saved with it.
    const StoreWriteCheck check;
    m_pinRecord = ParentalPin::savePin(false, QString());
    m_parentalEnabled = false;
    emit settingsChanged();
    reportIfNotStored(check);
}

void SettingsScreenState::clearHistory(const QString &kind)
{
    // Text other than these two kinds, "all" included, clears everything and is passed on as
    // nullopt.
    const bool everything = kind != QLatin1String("movie") && kind != QLatin1String("series");
    const StoreWriteCheck check;
    WatchProgressService::clearAll(everything ? std::nullopt : std::optional<QString>(kind));
    // No field here mirrors the history, so a failure needs only the message and no reload.
    if (check.failed()) {
        emit messageRequested(StoreWriteCheck::failureMessage());
        return;
    }
    if (kind == QLatin1String("movie"))
        emit messageRequested(tr("Movies history cleared"));
    else if (kind == QLatin1String("series"))
        emit messageRequested(tr("Series history cleared"));
    else
        emit messageRequested(tr("All watch history cleared"));
}

void SettingsScreenState::exitApplication()
{
    // Queued, so quit() runs from the event loop after the calling handler has returned, not in
    // the middle of it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}
