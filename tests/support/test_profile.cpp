/*
 * Sets up preferences and credentials of a test's own in the process-wide PlatformRegistry. The
 * other methods reach the stores through that registry, so they need the constructor's
 * registrations in place. Reopening uses the same file, which lets a test check what was really
 * saved.
 */
#include "support/test_profile.h"

#include "platform/platform_registry.h"
#include "services/api_service.h"

#include <QCoreApplication>
#include <QCoroTask>

TestProfile::TestProfile()
{
    reopenPreferences();
    PlatformRegistry::instance().registerDeviceInfo(std::make_unique<DeviceInfo>());
    PlatformRegistry::instance().registerCredentialStore(
        std::make_unique<CredentialStore>(credentialServiceName()));
}

TestProfile::~TestProfile()
{
    // The registry outlives this object, so the store is taken out of it before m_directory is
    // destroyed.
    PlatformRegistry::instance().registerPreferenceStore(nullptr);
}

void TestProfile::storeToken(const QString &token)
{
    // Waits for the asynchronous write to finish, so later reads come after it.
    QCoro::waitFor(PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, token));
}

QString TestProfile::credentialServiceName()
{
    // The process id keeps test programs that run at the same time apart.
    return QStringLiteral("tavrin-player-test-%1").arg(QCoreApplication::applicationPid());
}

QString TestProfile::preferencesPath() const
{
    return m_directory.filePath(QStringLiteral("preferences.sqlite"));
}

QString TestProfile::storedText() const
{
    PreferenceStore *store = PlatformRegistry::instance().preferences();
    QStringList lines;
    // A key without readable text still gets a line, ending at the equals sign.
    for (const QString &key : store->keys())
        lines << key + QLatin1Char('=') + store->getText(key).value_or(QString());
    return lines.join(QLatin1Char('\n'));
}

void TestProfile::reopenPreferences()
{
    // The old store leaves the registry before the same file is opened again.
    PlatformRegistry::instance().registerPreferenceStore(nullptr);
    PlatformRegistry::instance().registerPreferenceStore(PreferenceStore::open(preferencesPath()));
}

void TestProfile::pointAt(const QUrl &serviceBaseUrl)
{
    PlatformRegistry::instance().preferences()->setText(
        QString::fromLatin1(ApiService::kBaseUrlKey), serviceBaseUrl.toString());
}
