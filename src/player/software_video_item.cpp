#include "player/software_video_item.h"

#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <mpv/render.h>

namespace {
// mpv writes red, green, blue and a byte it leaves at 0; Qt's RGBX wants that byte at 0xFF.
constexpr char kPixelFormat[] = "rgb0";
constexpr qsizetype kBytesPerPixel = 4;
constexpr qsizetype kPaddingByte = 3;
} // namespace

SoftwareVideoItem::SoftwareVideoItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::black);
}

SoftwareVideoItem::~SoftwareVideoItem()
{
    // Before the core reference goes: the handle must outlive its render context.
    if (m_context)
        mpv_render_context_free(m_context);
    m_retired.freeAll();
}

void SoftwareVideoItem::setCore(MpvCorePtr core)
{
    if (core == m_core)
        return;
    retireContext();
    m_core = std::move(core);
    m_hasFrame = false;
    m_frame = QImage();
    update();
    if (!m_core)
        return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_context, m_core->handle(), params) < 0) {
        m_context = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(m_context, &SoftwareVideoItem::requestRender, this);
    m_core->attachVideoOutput();
}

void SoftwareVideoItem::retireContext()
{
    if (m_context) {
        m_retired.retire(m_context, std::move(m_core), [item = QPointer(this)] {
            QMetaObject::invokeMethod(item, "sweepRetired", Qt::QueuedConnection);
        });
    }
    m_context = nullptr;
    m_core.reset();
}

void SoftwareVideoItem::sweepRetired()
{
    m_retired.sweep();
}

void SoftwareVideoItem::requestRender(void *context)
{
    // Runs on a libmpv thread: only hand over to the GUI thread.
    QMetaObject::invokeMethod(static_cast<SoftwareVideoItem *>(context), "renderFrame",
                              Qt::QueuedConnection);
}

void SoftwareVideoItem::renderFrame()
{
    m_retired.sweep();
    if (!m_context || !(mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME))
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize target = (size() * ratio).toSize();
    if (target.isEmpty())
        return;
    renderInto(target);
    if (!m_hasFrame) {
        m_hasFrame = true;
        emit frameRendered();
    }
}

void SoftwareVideoItem::renderInto(const QSize &size)
{
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_RGBX8888);
    int pixelSize[2] = {size.width(), size.height()};
    size_t stride = size_t(m_frame.bytesPerLine());
    // Blocking until the frame's display time would stall the GUI thread for most of a frame.
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, pixelSize},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>(kPixelFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(m_context, params) < 0)
        return;
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = m_frame.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x * kBytesPerPixel + kPaddingByte] = 0xFF;
    }
    update();
}

void SoftwareVideoItem::paint(QPainter *painter)
{
    if (!m_frame.isNull())
        painter->drawImage(QRectF(QPointF(0, 0), size()), m_frame);
}

void SoftwareVideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A paused picture sends no new frame: draw the current one again at the new size.
    if (m_context && m_hasFrame && newGeometry.size() != oldGeometry.size()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const QSize target = (newGeometry.size() * ratio).toSize();
        if (!target.isEmpty())
            renderInto(target);
    }
}
