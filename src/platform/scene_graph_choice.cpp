#include "platform/scene_graph_choice.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>

namespace {
// A Mesa driver draws through a render node; NVIDIA's own driver through its control device.
bool graphicsDeviceIn(const QString &deviceDirectory)
{
    const QDir renderNodes(deviceDirectory + QStringLiteral("/dri"), QStringLiteral("renderD*"),
                           QDir::NoSort, QDir::System | QDir::Files);
    for (const QFileInfo &node : renderNodes.entryInfoList()) {
        if (node.isReadable() && node.isWritable())
            return true;
    }
    const QFileInfo nvidia(deviceDirectory + QStringLiteral("/nvidiactl"));
    return nvidia.isReadable() && nvidia.isWritable();
}

// Read as Mesa reads its switches.
bool setToTrue(const char *variable)
{
    const QByteArray value = qgetenv(variable).trimmed().toLower();
    return value == "1" || value == "true" || value == "yes";
}
} // namespace

QSGRendererInterface::GraphicsApi SceneGraphChoice::choose(const Facts &facts)
{
    if (facts.backendAsked == QLatin1String("software"))
        return QSGRendererInterface::Software;
    // Any other backend asked for means a graphics API, and libmpv draws with OpenGL.
    if (!facts.backendAsked.isEmpty())
        return QSGRendererInterface::OpenGL;
    if (facts.softwareOpenGLAsked || !facts.graphicsDeviceReachable)
        return QSGRendererInterface::Software;
    return QSGRendererInterface::OpenGL;
}

SceneGraphChoice::Facts SceneGraphChoice::observe(const QString &deviceDirectory)
{
    return {graphicsDeviceIn(deviceDirectory), setToTrue("LIBGL_ALWAYS_SOFTWARE"),
            qEnvironmentVariable("QT_QUICK_BACKEND").trimmed().toLower()};
}

void SceneGraphChoice::apply()
{
    QQuickWindow::setGraphicsApi(choose(observe()));
}
