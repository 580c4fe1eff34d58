#pragma once

#include "player/mpv_engine.h"
#include "player/video_surface.h"
#include "services/channel_entry.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The live channel playing small beside the channel list. One engine is made on the first
// preview and reused for every later one; it is stopped when the user leaves the live tab,
// handed whole to the full-screen player, or released with the page. The surface it shows in
// belongs to the page and outlives the body's levels and layouts.
class LivePreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The browser owns its live preview.")
    Q_PROPERTY(MpvEngine *engine READ engine NOTIFY engineChanged)
    // The engine while a channel is previewed: what the surface shows. Without a channel the
    // surface lets go of it, so a stopped engine holds no render context.
    Q_PROPERTY(MpvEngine *shownEngine READ shownEngine NOTIFY shownEngineChanged)
    Q_PROPERTY(VideoSurface *surface READ surface WRITE setSurface NOTIFY surfaceChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(QString itemName READ itemName NOTIFY itemChanged)
    Q_PROPERTY(QString itemUrl READ itemUrl NOTIFY itemChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // False while the window is minimised or hidden: the preview pauses, as the player does,
    // and stays paused until a channel is chosen again.
    Q_PROPERTY(
        bool inForeground READ isInForeground WRITE setInForeground NOTIFY inForegroundChanged)

public:
    // What leaves the page when the preview goes full screen.
    struct HandOver
    {
        ChannelEntry entry;
        QPointer<MpvEngine> engine;
        QPointer<VideoSurface> surface;
    };

    using QObject::QObject;
    ~LivePreview() override;

    MpvEngine *engine() const { return m_engine; }
    MpvEngine *shownEngine() const { return m_shownEngine; }
    VideoSurface *surface() const { return m_surface; }
    void setSurface(VideoSurface *surface);
    bool hasItem() const { return m_item.has_value(); }
    const std::optional<ChannelEntry> &item() const { return m_item; }
    QString itemName() const;
    QString itemUrl() const;
    bool loading() const { return m_loading; }
    bool isInForeground() const { return m_inForeground; }
    void setInForeground(bool inForeground);

    // Plays `entry` in place of what played; false (and nothing changes) for an entry
    // without a stream address or when no engine can be made.
    bool open(const ChannelEntry &entry);
    // Gives the engine and the surface away with the entry; the preview forgets them at once.
    // Nothing without a previewed entry or without a running engine.
    std::optional<HandOver> handOver();
    // Stops the stream and forgets the entry; the engine stays for the next preview.
    void stop();
    // Lets go of the engine. The future completes once libmpv destroyed the instance: the
    // player's own engine must not be made before, or it would not hear its stream's HTTP
    // status (libmpv tells only the oldest instance alive).
    QFuture<void> release();

signals:
    void engineChanged();
    void shownEngineChanged();
    void surfaceChanged();
    void itemChanged();
    void loadingChanged();
    void inForegroundChanged();

private:
    bool ensureEngine();
    void setLoading(bool loading);
    void clearItem();
    void updateShownEngine();

    QPointer<MpvEngine> m_engine;
    QPointer<MpvEngine> m_shownEngine;
    QPointer<VideoSurface> m_surface;
    std::optional<ChannelEntry> m_item;
    bool m_loading = false;
    bool m_inForeground = true;
};
