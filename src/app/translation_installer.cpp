/*
 * Swaps the installed translators when the controller reports a change. The constructor puts in
 * the first pair, later signals take the same path, and the destructor removes what is left.
 */
#include "app/translation_installer.h"

#include "core/localization/locale_controller.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QQmlEngine>

TranslationInstaller::TranslationInstaller(LocaleController *controller, QQmlEngine *engine)
    : QObject(engine), m_controller(controller), m_engine(engine)
{
    connect(controller, &LocaleController::localeChanged, this, &TranslationInstaller::install);
    install();
}

TranslationInstaller::~TranslationInstaller()
{
    uninstall();
}

void TranslationInstaller::uninstall()
{
    // Both pointers are still null when the first install() comes through here.
    if (m_catalogue)
        QCoreApplication::removeTranslator(m_catalogue->translator());
    if (m_toolkitCatalogue)
        QCoreApplication::removeTranslator(m_toolkitCatalogue.get());
}

void TranslationInstaller::install()
{
    const QString language = m_controller->language();
    // localeChanged also fires when the resolved language stays the same, for example when an
    // empty choice becomes the system's own language.
    if (m_catalogue && m_catalogue->localeName() == language)
        return;
    uninstall();
    m_catalogue = AppLocalizations::lookupAppLocalizations(language);
    QCoreApplication::installTranslator(m_catalogue->translator());
    // If the load fails, the empty translator is kept but not installed; removing it later does
    // nothing.
    m_toolkitCatalogue = std::make_unique<QTranslator>();
    if (m_toolkitCatalogue->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_toolkitCatalogue.get());
    QGuiApplication::setLayoutDirection(m_controller->rightToLeft() ? Qt::RightToLeft
                                                                    : Qt::LeftToRight);
    m_engine->retranslate();
    // Comes last, so receivers that rebuild their texts already read the new catalogues.
    m_controller->announceTextsRetranslated();
}
