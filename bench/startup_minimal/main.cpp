// The least a Qt Quick program does to show one window with a line of text: the reference the
// start-up benchmark holds the real program against. Same scene graph choice and QML
// compilation as the real program.

#include "platform/scene_graph_choice.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    SceneGraphChoice::apply();
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TavrinStartupMinimal/startup_minimal/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
