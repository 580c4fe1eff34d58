#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <memory>

class LocaleController;
class QQmlEngine;

// Keeps the application's catalogue and the toolkit's own in step with the locale controller,
// and retranslates every open page when the language changes.
class TranslationInstaller : public QObject
{
    Q_OBJECT
public:
    TranslationInstaller(LocaleController *controller, QQmlEngine *engine);
    ~TranslationInstaller() override;

private:
    void install();
    void uninstall();

    LocaleController *m_controller;
    QQmlEngine *m_engine;
    std::unique_ptr<AppLocalizations> m_catalogue;
    std::unique_ptr<QTranslator> m_toolkitCatalogue;
};
