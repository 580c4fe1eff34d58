/*
 * Walks another process's accessibility tree with blocking D-Bus calls. Each public query first
 * finds the bus connection belonging to the process, then goes down from the root object depth
 * first, either collecting names or stopping at the first matching item with a usable position. A
 * node is a pair of bus name and object path, and the walk follows the pairs each parent returns.
 * Nothing is cached, so a repeated query sees the current tree. A failed call counts as no value,
 * not visible or no children, which lets a walk go on while the application changes.
 */
#include "accessible_texts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRect>

namespace {

const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponentInterface = QStringLiteral("org.a11y.atspi.Component");
// The bit of the state set an item has while it is on screen, and screen coordinates.
constexpr int kShowingState = 25;
constexpr quint32 kScreenCoordinates = 0;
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
    // One counter shared by reference across the whole recursion, so it limits the nodes visited
    // in total and not the depth. When it runs out, the names gathered so far are returned.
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
        // Names starting with a colon are the unique names, one per connection; skipping the
        // well-known ones avoids asking the same connection twice.
        if (!service.startsWith(QLatin1Char(':')))
            continue;
        if (m_bus.interface()->servicePid(service).value() != quint64(processId))
            continue;
        // This tests whether there was an answer, not what it says: an empty name still selects
        // the connection.
        if (name(service, kRootPath))
            return service;
    }
    return std::nullopt;
}

std::optional<QString> AccessibleTexts::name(const QString &service, const QString &path) const
{
    return property(service, path, QStringLiteral("Name"));
}

// An error or a timeout gives nothing, whereas a property that is empty gives an empty string;
// findApplication relies on that difference.
std::optional<QString> AccessibleTexts::property(const QString &service, const QString &path,
                                                 const QString &which) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kAccessibleInterface << which;
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

std::optional<QPoint> AccessibleTexts::centreOf(qint64 processId, const QString &text) const
{
    const std::optional<QString> application = findApplication(processId);
    if (!application)
        return std::nullopt;
    int budget = kMaxNodes;
    return find(*application, kRootPath, text, budget);
}

bool AccessibleTexts::isShowing(const QString &service, const QString &path) const
{
    const QDBusMessage reply =
        m_bus.call(QDBusMessage::createMethodCall(service, path, kAccessibleInterface,
                                                  QStringLiteral("GetState")),
                   QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // GetState answers au: the state bits, 32 to a word.
    QList<quint32> words;
    reply.arguments().constFirst().value<QDBusArgument>() >> words;
    // State 25 lies in the first word, which holds states 0 to 31, so the mask is 0x02000000 and
    // later words need no look.
    return !words.isEmpty() && (words.constFirst() & (1u << kShowingState)) != 0;
}

std::optional<QPoint> AccessibleTexts::centre(const QString &service, const QString &path) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, kComponentInterface,
                                                      QStringLiteral("GetExtents"));
    get << kScreenCoordinates;
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // GetExtents answers (iiii): x, y, width and height.
    const auto extents = reply.arguments().constFirst().value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    extents.beginStructure();
    extents >> x >> y >> width >> height;
    extents.endStructure();
    // Items without an area offer no point to press, and find then keeps searching.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // QRect counts its right and bottom edges inclusively: x 10, y 20, width 100, height 40 spans
    // 10..109 and 20..59, so the centre is (59, 39).
    return QRect(x, y, width, height).center();
}

std::optional<QPoint> AccessibleTexts::find(const QString &service, const QString &path,
                                            const QString &text, int &budget) const
{
    if (--budget < 0)
        return std::nullopt;
    // The description is fetched only when the name differs, which saves a round trip. An
    // unanswered property compares unequal to the text.
    const bool matches = name(service, path) == text ||
                         property(service, path, QStringLiteral("Description")) == text;
    if (matches && isShowing(service, path)) {
        if (const std::optional<QPoint> point = centre(service, path))
            return point;
    }
    // Reached also when the item matched but is hidden or has no extents, so a visible item with
    // the same text further down can still be found.
    for (const auto &[childService, childPath] : children(service, path)) {
        if (const std::optional<QPoint> point = find(childService, childPath, text, budget))
            return point;
    }
    return std::nullopt;
}

QList<QPair<QString, QString>> AccessibleTexts::children(const QString &service,
                                                         const QString &path) const
{
    QList<QPair<QString, QString>> references;
    const QDBusMessage reply =
        m_bus.call(QDBusMessage::createMethodCall(service, path, kAccessibleInterface,
                                                  QStringLiteral("GetChildren")),
                   QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return references;
    // GetChildren answers a(so): the bus name and object path of each child.
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString childService;
        QDBusObjectPath childPath;
        list.beginStructure();
        list >> childService >> childPath;
        list.endStructure();
        references.append({childService, childPath.path()});
    }
    list.endArray();
    return references;
}

// Parents come before their children. Items without a name add nothing but are still descended
// into, and hidden ones are included, since visibility is not checked here.
void AccessibleTexts::collect(const QString &service, const QString &path, QStringList &names,
                              int &budget) const
{
    if (--budget < 0)
        return;
    if (const std::optional<QString> text = name(service, path); text && !text->isEmpty())
        names.append(*text);
    for (const auto &[childService, childPath] : children(service, path))
        collect(childService, childPath, names, budget);
}
