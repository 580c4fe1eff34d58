#pragma once

#include <QSGRendererInterface>
#include <QString>

// How Qt Quick draws the windows. OpenGL where the machine has a graphics device to draw with;
// without one, OpenGL could only be Mesa's software rasteriser, which costs several times the
// processor time of Qt Quick's own software renderer for the same screens and pictures (the
// mpv player itself falls back the same way). Must be applied before any window exists.
class SceneGraphChoice
{
public:
    struct Facts
    {
        bool graphicsDeviceReachable = false;
        bool softwareOpenGLAsked = false; // LIBGL_ALWAYS_SOFTWARE
        QString backendAsked;             // QT_QUICK_BACKEND, as the user set it
    };

    static QSGRendererInterface::GraphicsApi choose(const Facts &facts);
    // What this machine and environment say; devices are looked for under deviceDirectory.
    static Facts observe(const QString &deviceDirectory = QStringLiteral("/dev"));
    static void apply();
};
