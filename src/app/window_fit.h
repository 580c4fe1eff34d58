#pragma once

#include <QRect>
#include <QSize>

class QWindow;

// The first window size: the size the layout was designed for, shrunk to fit the screen's
// available area (a 720-pixel-high screen must still show the device strip and the picker's
// rows) with room for the window manager's frame.
class WindowFit
{
public:
    // Room kept free for a title bar and borders the window manager adds around the window.
    static constexpr QSize kFrameAllowance{16, 48};

    static QSize initialSize(const QSize &preferred, const QRect &available);
    // Resizes `window` to its initial size on its screen, centred in the available area, and
    // lowers its minimum size where the screen is smaller than that.
    static void apply(QWindow *window);
};
