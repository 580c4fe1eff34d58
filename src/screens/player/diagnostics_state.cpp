/*
 * Builds the rows of the diagnostics panel from polled engine values and from facts set directly,
 * such as picture size, address and last error. Opening the panel polls at once and starts the
 * timer; a poll emits readRequested(), and the answer returns through receiveValues(), which
 * replaces m_values and announces new rows. rows() computes its text afresh on each call, so
 * rowsChanged() is what makes a view pick up a new value or language. Once stop() has run, polling
 * stays off.
 */
#include "screens/player/diagnostics_state.h"

#include "core/localization/locale_controller.h"

#include <QUrl>
#include <cmath>

namespace {

const QString kMissing = QStringLiteral("-");
// What the "Player Engine" row names.
const QString kEngineName = QStringLiteral("mpv");

} // namespace

// Without a timer from the caller a default one is made, so the other methods use m_pollTimer
// without a null check.
DiagnosticsState::DiagnosticsState(std::unique_ptr<PlaybackTimer> timer, QObject *parent)
    : QObject(parent), m_pollTimer(timer ? std::move(timer) : std::make_unique<PlaybackTimer>())
{
    connect(m_pollTimer.get(), &PlaybackTimer::timeout, this, &DiagnosticsState::pollDiagnostics);
    LocaleController::onTextsRetranslated(this, [this] { emit rowsChanged(); });
}

DiagnosticsState::~DiagnosticsState()
{
    stop();
}

const QStringList &DiagnosticsState::propertyNames()
{
    // rows() looks values up by these same names. A name used there but absent here would show "-"
    // for good, since receiveValues() stores no others.
    static const QStringList names{
        QStringLiteral("video-codec"),
        QStringLiteral("audio-codec"),
        QStringLiteral("video-bitrate"),
        QStringLiteral("audio-bitrate"),
        QStringLiteral("hwdec-current"),
        QStringLiteral("frame-drop-count"),
        QStringLiteral("demuxer-cache-duration"),
    };
    return names;
}

QString DiagnosticsState::formatBitrate(const QString &text)
{
    bool isNumber = false;
    const qlonglong bitsPerSecond = text.toLongLong(&isNumber);
    // Empty, fractional or "-" text does not parse and gives "-", as do zero and negative rates.
    // "128400" gives "128 kbps" and "2500" gives "3 kbps".
    if (!isNumber || bitsPerSecond <= 0)
        return kMissing;
    // Halves round away from zero.
    return QStringLiteral("%1 kbps").arg(std::llround(double(bitsPerSecond) / 1000.0));
}

QString DiagnosticsState::protocolOf(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty())
        return kMissing;
    return address.scheme().toUpper();
}

QString DiagnosticsState::valueOf(const QString &name, bool emptyIsMissing) const
{
    const auto found = m_values.constFind(name);
    // Before the first answer m_values is empty, so every lookup ends here.
    if (found == m_values.constEnd() || (emptyIsMissing && found->isEmpty()))
        return kMissing;
    return *found;
}

QList<DiagnosticsState::Row> DiagnosticsState::rows() const
{
    const bool hasPicture = m_pictureSize.width() > 0 && m_pictureSize.height() > 0;
    QList<Row> rows{
        {tr("Resolution"),
         hasPicture ? QStringLiteral("%1×%2").arg(m_pictureSize.width()).arg(m_pictureSize.height())
                    : kMissing},
        {tr("Video Codec"), valueOf(QStringLiteral("video-codec"), true)},
        {tr("Audio Codec"), valueOf(QStringLiteral("audio-codec"), true)},
        {tr("Video Bitrate"), formatBitrate(m_values.value(QStringLiteral("video-bitrate")))},
        {tr("Audio Bitrate"), formatBitrate(m_values.value(QStringLiteral("audio-bitrate")))},
        {tr("Decoder"), valueOf(QStringLiteral("hwdec-current"), true)},
        {tr("Dropped Frames"), valueOf(QStringLiteral("frame-drop-count"), false)},
        {tr("Buffer"), valueOf(QStringLiteral("demuxer-cache-duration"), false)},
        {tr("Player Engine"), kEngineName},
        {tr("Protocol"), protocolOf(m_currentUrl)},
    };
    // The row depends on the text alone: a code set with an empty text shows nothing. When both
    // are set, the code's name wins.
    if (!m_lastErrorText.isEmpty()) {
        // The failure text may quote a stream address, and with it the account's credentials.
        rows << Row{tr("Last Error Code"), m_lastErrorCode
                                               ? playbackErrorCodeName(*m_lastErrorCode)
                                               : withoutStreamAddresses(m_lastErrorText)};
    }
    return rows;
}

QVariantList DiagnosticsState::rowValues() const
{
    QVariantList values;
    for (const Row &row : rows())
        values << QVariantMap{{QStringLiteral("label"), row.label},
                              {QStringLiteral("value"), row.value}};
    return values;
}

void DiagnosticsState::setPictureSize(QSize size)
{
    if (size == m_pictureSize)
        return;
    m_pictureSize = size;
    emit rowsChanged();
}

void DiagnosticsState::setCurrentUrl(const QString &url)
{
    m_currentUrl = url;
    emit rowsChanged();
}

void DiagnosticsState::setLastError(const QString &text, std::optional<PlaybackErrorCode> code)
{
    if (text == m_lastErrorText && code == m_lastErrorCode)
        return;
    m_lastErrorText = text;
    m_lastErrorCode = code;
    emit rowsChanged();
}

void DiagnosticsState::toggleDiagnosticsPanel()
{
    m_open = !m_open;
    emit openChanged();
    // Each toggle stops the timer first, so closing ends the ticks and reopening starts a fresh
    // interval. After stop() the panel still opens and closes, but polls nothing.
    m_pollTimer->stop();
    if (!m_open || m_stopped)
        return;
    pollDiagnostics();
    m_pollTimer->start(kPollInterval, true);
}

void DiagnosticsState::pollDiagnostics()
{
    if (!m_open || m_stopped || m_readInFlight)
        return;
    // Set before the signal goes out: a directly connected slot may call receiveValues() during
    // the emit, and setting the flag afterwards would block all later polls.
    m_readInFlight = true;
    emit readRequested(propertyNames());
}

void DiagnosticsState::receiveValues(const QHash<QString, QString> &values)
{
    // Cleared even when the answer is then dropped; otherwise closing the panel during a read
    // would leave a reopened one unable to poll.
    m_readInFlight = false;
    if (!m_open || m_stopped)
        return;
    QHash<QString, QString> polled;
    // The set is rebuilt whole, so a property missing from this answer becomes "-" instead of
    // keeping its previous value.
    for (const QString &name : propertyNames())
        polled.insert(name, values.value(name, kMissing));
    m_values = polled;
    emit rowsChanged();
}

void DiagnosticsState::stop()
{
    m_stopped = true;
    m_pollTimer->stop();
}
