#include "accessible_texts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
constexpr int kCallTimeoutMs = 2'000;
// Bounds the walk should the tree ever contain a cycle.
constexpr int kMaxNodes = 5'000;

} // namespace

AccessibleTexts::AccessibleTexts(QDBusConnection bus) : m_bus(std::move(bus)) {}

QStringList AccessibleTexts::of(qint64 processId) const
{
    const std::optional<QString> application = findApplication(processId);
    if (!application)
        return {};
    QStringList names;
    int budget = kMaxNodes;
    collect(*application, kRootPath, names, budget);
    return names;
}

std::optional<QString> AccessibleTexts::findApplication(qint64 processId) const
{
    // The application holds several connections to the bus; the accessible one answers at
    // the root path.
    const QStringList services = m_bus.interface()->registeredServiceNames().value();
    for (const QString &service : services) {
        if (!service.startsWith(QLatin1Char(':')))
            continue;
        if (m_bus.interface()->servicePid(service).value() != quint64(processId))
            continue;
        if (name(service, kRootPath))
            return service;
    }
    return std::nullopt;
}

std::optional<QString> AccessibleTexts::name(const QString &service, const QString &path) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kAccessibleInterface << QStringLiteral("Name");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

void AccessibleTexts::collect(const QString &service, const QString &path, QStringList &names,
                              int &budget) const
{
    if (--budget < 0)
        return;
    if (const std::optional<QString> text = name(service, path); text && !text->isEmpty())
        names.append(*text);
    const QDBusMessage reply =
        m_bus.call(QDBusMessage::createMethodCall(service, path, kAccessibleInterface,
                                                  QStringLiteral("GetChildren")),
                   QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    // GetChildren answers a(so): the bus name and object path of each child.
    const auto children = reply.arguments().constFirst().value<QDBusArgument>();
    QList<QPair<QString, QString>> references;
    children.beginArray();
    while (!children.atEnd()) {
        QString childService;
        QDBusObjectPath childPath;
        children.beginStructure();
        children >> childService >> childPath;
        children.endStructure();
        references.append({childService, childPath.path()});
    }
    children.endArray();
    for (const auto &[childService, childPath] : references)
        collect(childService, childPath, names, budget);
}
