#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

// What a running Qt application shows, read through its accessibility tree (AT-SPI over
// D-Bus) the way a screen reader would. The application must have been started with
// AT_SPI_BUS_ADDRESS naming the bus given here.
class AccessibleTexts
{
public:
    explicit AccessibleTexts(QDBusConnection bus);

    // Every accessible name in the application's tree; empty while it is not reachable.
    QStringList of(qint64 processId) const;

private:
    std::optional<QString> findApplication(qint64 processId) const;
    std::optional<QString> name(const QString &service, const QString &path) const;
    void collect(const QString &service, const QString &path, QStringList &names,
                 int &budget) const;

    QDBusConnection m_bus;
};
