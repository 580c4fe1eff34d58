/*
 * Runs the small live preview on one MpvEngine, made on demand by open() and kept between
 * channels. open(), stop(), handOver() and release() change the entry or the engine, and
 * updateShownEngine() then derives from both what the surface may show. Loading starts with open()
 * and ends with the engine's first position change or error, or when the entry is cleared. The
 * engine's signals are disconnected before it leaves this object.
 */
#include "screens/browser/live_preview.h"

#include "player/entry_request_headers.h"
#include "player/playback_tuning.h"
#include "player/recovery_policy.h"
#include "screens/entry_text.h"

#include <QDebug>

LivePreview::~LivePreview()
{
    // The owner is going too: nobody is told any more.
    blockSignals(true);
    release();
}

void LivePreview::setSurface(VideoSurface *surface)
{
    if (surface == m_surface)
        return;
    m_surface = surface;
    emit surfaceChanged();
}

void LivePreview::setInForeground(bool inForeground)
{
    if (inForeground == m_inForeground)
        return;
    m_inForeground = inForeground;
    emit inForegroundChanged();
    if (!inForeground && m_engine && m_engine->isPlaying())
        m_engine->pause();
}

QString LivePreview::itemName() const
{
    return m_item ? fieldText(*m_item, QLatin1String("name")) : QString();
}

QString LivePreview::itemUrl() const
{
    return m_item ? fieldText(*m_item, QLatin1String("url")) : QString();
}

bool LivePreview::open(const ChannelEntry &entry)
{
    const QString url = fieldText(entry, QLatin1String("url"));
    // Both checks come before m_item changes, which is what lets a refused entry leave the current
    // preview as it was.
    if (url.isEmpty() || !ensureEngine())
        return false;
    m_item = entry;
    emit itemChanged();
    updateShownEngine();
    setLoading(true);
    m_engine->open(url, EntryRequestHeaders::forEntry(entry, RecoveryPolicy()));
    return true;
}

bool LivePreview::ensureEngine()
{
    if (m_engine)
        return true;
    // The engine's own defaults: the player's tuning is applied only once it takes over.
    auto *engine = new MpvEngine(PlaybackTuning::bufferBytes(StreamMode::balanced), this);
    if (!engine->isValid()) {
        qInfo().noquote() << "Preview error:" << engine->creationError();
        // m_engine stays null here, so the next open() tries to make an engine again.
        delete engine;
        return false;
    }
    m_engine = engine;
    // Data flowing, or a failure, ends the open.
    connect(engine, &MpvEngine::positionChanged, this, [this] { setLoading(false); });
    connect(engine, &MpvEngine::errorOccurred, this, [this] { setLoading(false); });
    emit engineChanged();
    return true;
}

std::optional<LivePreview::HandOver> LivePreview::handOver()
{
    if (!m_item || !m_engine)
        return std::nullopt;
    HandOver handed{*m_item, m_engine, m_surface};
    // A position or error signal arriving after the hand-over must not touch this preview's
    // loading flag.
    disconnect(m_engine, nullptr, this, nullptr);
    m_engine = nullptr;
    clearItem();
    emit engineChanged();
    updateShownEngine();
    return handed;
}

void LivePreview::stop()
{
    if (!m_item)
        return;
    if (m_engine)
        m_engine->stop();
    clearItem();
}

QFuture<void> LivePreview::release()
{
    clearItem();
    if (!m_engine)
        return QtFuture::makeReadyFuture();
    MpvEngine *engine = m_engine;
    // Cleared before the signals below go out: a slot that reads engine() gets null, not an engine
    // on its way out.
    m_engine = nullptr;
    disconnect(engine, nullptr, this, nullptr);
    // Released before the surface hears of it, as the player does with its own.
    QFuture<void> released = engine->release();
    emit engineChanged();
    updateShownEngine();
    engine->deleteLater();
    return released;
}

void LivePreview::clearItem()
{
    // Noted before the reset, so that clearing an already empty preview emits no itemChanged.
    const bool had = m_item.has_value();
    m_item.reset();
    setLoading(false);
    if (had)
        emit itemChanged();
    updateShownEngine();
}

void LivePreview::updateShownEngine()
{
    // Null after stop() although m_engine is kept: the entry decides whether the engine is shown.
    MpvEngine *shown = m_item ? m_engine.data() : nullptr;
    if (shown == m_shownEngine)
        return;
    m_shownEngine = shown;
    emit shownEngineChanged();
}

void LivePreview::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}
