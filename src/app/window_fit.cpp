/*
 * Caps the window at the available area less the frame allowance, then centres it there.
 */
#include "app/window_fit.h"

#include <QScreen>
#include <QWindow>

QSize WindowFit::initialSize(const QSize &preferred, const QRect &available)
{
    if (available.isEmpty())
        return preferred;
    // With 1280x720 available the cap is 1264x672; expandedTo keeps it at 1x1 or more.
    return preferred.boundedTo((available.size() - kFrameAllowance).expandedTo({1, 1}));
}

void WindowFit::apply(QWindow *window)
{
    if (!window || !window->screen())
        return;
    const QRect available = window->screen()->availableGeometry();
    const QSize size = initialSize(window->size(), available);
    // Lowered before the resize, which the old minimum could otherwise hold larger.
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
    window->setPosition(available.center() - QPoint(size.width() / 2, size.height() / 2));
}
