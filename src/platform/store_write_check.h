#pragma once

#include <QString>
#include <QtGlobal>

// Watches the preference store across the writes one user action makes, so that the screen
// where the user acted can say that the change was not kept (full disk, read-only store).
// The store itself already prints one console line per refused write.
class StoreWriteCheck
{
public:
    StoreWriteCheck();

    // True when the store refused a write since this check was made.
    bool failed() const;

    // The short message a screen shows when its change could not be stored.
    static QString failureMessage();

private:
    static quint64 failedWrites();

    quint64 m_failedBefore;
};
