/*
 * Compares the store's running count of refused writes with a snapshot taken at construction, so
 * the object must exist before the writes it is to cover.
 */
#include "platform/store_write_check.h"

#include "platform/platform_registry.h"
#include "platform/preference_store.h"

#include <QCoreApplication>

StoreWriteCheck::StoreWriteCheck() : m_failedBefore(failedWrites()) {}

bool StoreWriteCheck::failed() const
{
    return failedWrites() != m_failedBefore;
}

QString StoreWriteCheck::failureMessage()
{
    return QCoreApplication::translate(
        "StoreWriteCheck", "Your change could not be saved: the storage is full or read-only.");
}

quint64 StoreWriteCheck::failedWrites()
{
    const PreferenceStore *store = PlatformRegistry::instance().preferences();
    // With no store the count reads as 0.
    return store ? store->failedWrites() : 0;
}
