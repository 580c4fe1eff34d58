#include "app/application_identity.h"
#include "app/startup.h"
#include "app/tavrin_app.h"
#include "platform/font_configuration.h"
#include "platform/platform_registry.h"
#include "platform/scene_graph_choice.h"
#include "register_platform_adapters.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <clocale>

int main(int argc, char *argv[])
{
    SceneGraphChoice::apply();
    FontConfiguration::leaveOutWebFontCopies();
    QGuiApplication application(argc, argv);
    ApplicationIdentity::apply();
    QGuiApplication::setApplicationDisplayName(
        QString::fromLatin1(ApplicationIdentity::kDisplayName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationIdentity::kDesktopEntry));
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // libmpv refuses to start under a locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");

    // Checked before any window exists: a broken installation stops here with one line and
    // status 1, rather than leaving an empty window behind.
    if (!Startup::initialiseMediaEngine())
        return 1;

    registerPlatformAdapters(PlatformRegistry::instance());
    // Reading the icon loads every image format plug-in: not before the first screen is drawn.
    QObject::connect(TavrinApp::instance(), &TavrinApp::firstScreenShownChanged, &application, [] {
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/tavrin-player.png")));
    });

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QCoro::connect(Startup::run(&engine), &application, [](int exitCode) {
        if (exitCode != 0)
            QCoreApplication::exit(exitCode);
    });
    return QGuiApplication::exec();
}
