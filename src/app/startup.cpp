#include "app/startup.h"

#include "app/translation_installer.h"
#include "core/localization/locale_controller.h"
#include "platform/logging_categories.h"
#include "platform/media_engine_library.h"
#include "screens/dashboard_preload.h"
#include "services/api_service.h"
#include "services/background_notification_service.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

namespace {

QUrl mainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavrin/qml/Main.qml"));
}

} // namespace

QCoro::Task<TavrinApp::EntryScreen> Startup::resolveEntryScreen()
{
    if (co_await ApiService::isAuthenticated())
        co_return TavrinApp::EntryScreen::Dashboard;
    const QVariantMap result = co_await ApiService::bootstrap();
    const bool signedIn = result.value(QStringLiteral("success")) == QVariant(true);
    co_return signedIn ? TavrinApp::EntryScreen::Dashboard
                       : TavrinApp::EntryScreen::ConnectionError;
}

QCoro::Task<TavrinApp::EntryScreen> Startup::resolveEntryScreenAndPreload()
{
    const TavrinApp::EntryScreen screen = co_await resolveEntryScreen();
    if (screen == TavrinApp::EntryScreen::Dashboard)
        DashboardPreload::start();
    co_return screen;
}

void Startup::setUpLocale(QQmlEngine *engine)
{
    auto *controller = new LocaleController({}, QCoreApplication::instance());
    LocaleController::setGlobal(controller);
    controller->load();
    new TranslationInstaller(controller, engine);
}

QCoro::Task<void> Startup::setUpBackgroundNotifications()
{
    const QString problem = co_await BackgroundNotificationService::initialize();
    if (!problem.isEmpty())
        qCInfo(lcService).noquote()
            << QStringLiteral("Background notifications unavailable: ") + problem;
}

bool Startup::initialiseMediaEngine()
{
    const QString libraryProblem = MediaEngineLibrary::initialise();
    if (!libraryProblem.isEmpty())
        qCCritical(lcPlayer).noquote() << libraryProblem;
    return libraryProblem.isEmpty();
}

void Startup::markFirstScreenShownOnceDrawn(QQuickWindow *window)
{
    const auto markAtNextFrame = [window] {
        QObject::connect(window, &QQuickWindow::frameSwapped, TavrinApp::instance(),
                         &TavrinApp::markFirstScreenShown,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        // A screen whose content changed nothing on it still gets its frame.
        window->update();
    };
    if (TavrinApp::instance()->firstScreenReady())
        markAtNextFrame();
    else
        QObject::connect(TavrinApp::instance(), &TavrinApp::firstScreenReadyChanged, window,
                         markAtNextFrame, Qt::SingleShotConnection);
}

QCoro::Task<int> Startup::run(QQmlApplicationEngine *engine)
{
    if (!initialiseMediaEngine())
        co_return 1;
    QPointer<QQmlApplicationEngine> guard(engine);
    // The window's types (its imports, the style, the singletons) load on the engine's loader
    // thread while the credential store is asked; the engine keeps them for the window below.
    QPointer<QQmlComponent> types =
        new QQmlComponent(engine, mainWindowUrl(), QQmlComponent::Asynchronous, engine);
    QCoro::Task<TavrinApp::EntryScreen> entry = resolveEntryScreenAndPreload();
    if (types->isLoading())
        co_await qCoro(types.get(), &QQmlComponent::statusChanged);
    if (!guard)
        co_return 0;
    setUpLocale(engine);
    engine->load(mainWindowUrl());
    delete types;
    if (engine->rootObjects().isEmpty())
        co_return 1;
    const TavrinApp::EntryScreen firstScreen = co_await std::move(entry);
    if (!guard)
        co_return 0;
    // Only once the window exists: a screen created inside the window's creation is laid out
    // against a parent that has no size yet.
    TavrinApp::instance()->setEntryScreen(firstScreen);
    // The connection error screen has what it shows at once; the dashboard says when its first
    // load has ended. The frame after that is the first that shows the screen: work that can
    // wait, started earlier, would hold up the load's replies and that frame.
    if (firstScreen != TavrinApp::EntryScreen::Dashboard)
        TavrinApp::instance()->markFirstScreenReady();
    if (auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst()))
        markFirstScreenShownOnceDrawn(window);
    // Only once the first screen has been drawn, and not awaited: its D-Bus calls and the
    // systemctl run (a fork of the whole process) would otherwise compete with that frame.
    const auto setUp = [] {
        QCoro::connect(setUpBackgroundNotifications(), QCoreApplication::instance(), [] {});
    };
    if (TavrinApp::instance()->firstScreenShown())
        setUp();
    else
        QObject::connect(TavrinApp::instance(), &TavrinApp::firstScreenShownChanged,
                         QCoreApplication::instance(), setUp, Qt::SingleShotConnection);
    co_return 0;
}
