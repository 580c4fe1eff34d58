#pragma once

#include <QDBusConnection>
#include <QPoint>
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
    // The screen point at the middle of the first item on screen that is named `text` (or
    // described by it, as a text field is by its placeholder), for a pointer to press.
    std::optional<QPoint> centreOf(qint64 processId, const QString &text) const;

private:
    std::optional<QString> findApplication(qint64 processId) const;
    std::optional<QString> name(const QString &service, const QString &path) const;
    std::optional<QString> property(const QString &service, const QString &path,
                                    const QString &which) const;
    bool isShowing(const QString &service, const QString &path) const;
    std::optional<QPoint> centre(const QString &service, const QString &path) const;
    QList<QPair<QString, QString>> children(const QString &service, const QString &path) const;
    std::optional<QPoint> find(const QString &service, const QString &path, const QString &text,
                               int &budget) const;
    void collect(const QString &service, const QString &path, QStringList &names,
                 int &budget) const;

    QDBusConnection m_bus;
};
