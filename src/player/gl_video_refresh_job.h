#pragma once

#include <QPointer>
#include <QRunnable>
#include <memory>

class GlVideoItem;
class GlVideoLink;

// Brings a GlVideoItem's renderer up to date between two frames (GlVideoLink::refresh). Where it
// cannot (no renderer yet, no current context, or a window that is not renderable, whose jobs
// Qt deletes unrun) it asks for the item's next synchronisation, which does the same a frame
// later by way of the GUI thread.
class GlVideoRefreshJob : public QRunnable
{
public:
    GlVideoRefreshJob(std::shared_ptr<GlVideoLink> link, GlVideoItem *item);
    GlVideoRefreshJob(const GlVideoRefreshJob &) = delete;
    GlVideoRefreshJob &operator=(const GlVideoRefreshJob &) = delete;
    ~GlVideoRefreshJob() override;

    void run() override;

private:
    const std::shared_ptr<GlVideoLink> m_link;
    const QPointer<GlVideoItem> m_item;
    bool m_refreshed = false;
};
