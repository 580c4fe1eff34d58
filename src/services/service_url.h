#pragma once

#include <QUrl>

class PreferenceStore;

// Where the service's requests go.
class ServiceUrl
{
public:
    // Base URL + path (and query). A base URL that is not an absolute http or https address is
    // refused rather than guessed at, so a mistyped override never sends the device's
    // credentials elsewhere. Throws ServiceError.
    static QUrl build(const QString &pathAndQuery);

    // The preference store, or a ServiceError when it failed to open.
    static PreferenceStore *requirePreferences();
};
