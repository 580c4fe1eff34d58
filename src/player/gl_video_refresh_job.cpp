/*
 * Refreshes the renderer through the link and, where that returns false, falls back on an ordinary
 * item update.
 */
#include "player/gl_video_refresh_job.h"

#include "player/gl_video_item.h"
#include "player/gl_video_link.h"

#include <QCoreApplication>

GlVideoRefreshJob::GlVideoRefreshJob(std::shared_ptr<GlVideoLink> link, GlVideoItem *item)
    : m_link(std::move(link)), m_item(item)
{}

GlVideoRefreshJob::~GlVideoRefreshJob()
{
    if (m_refreshed)
        return;
    // Queued so that the item is checked and updated on the application object's thread, not on
    // the one destroying the job.
    QMetaObject::invokeMethod(
        qApp,
        [item = m_item] {
            if (item)
                item->update();
        },
        Qt::QueuedConnection);
}

void GlVideoRefreshJob::run()
{
    m_refreshed = m_link->refresh();
}
