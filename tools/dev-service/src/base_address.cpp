/*
 * Works out the address for links back to the service and puts it into stored JSON in place of the
 * placeholder.
 */
#include "base_address.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

QString BaseAddress::of(const httplib::Request &request, const QString &fallback)
{
    static const QRegularExpression hostPattern(
        QStringLiteral(R"(^[A-Za-z0-9.\-]+(:\d{1,5})?$|^\[[0-9A-Fa-f:.]+\](:\d{1,5})?$)"));
    const QString host = QString::fromStdString(request.get_header_value("Host"));
    // "localhost:8080" and "[::1]:8080" pass; a missing Host, or one with a path in it, gives the
    // fallback.
    if (hostPattern.match(host).hasMatch())
        return QStringLiteral("http://") + host;
    return fallback;
}

QJsonValue BaseAddress::resolve(const QJsonValue &value, const QString &base)
{
    if (value.isString()) {
        const QString text = value.toString();
        return text.startsWith(placeholder) ? QJsonValue(base + text.mid(placeholder.size()))
                                            : value;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(resolve(item, base));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Only values are rewritten; keys stay as they are.
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = resolve(it.value(), base);
        return object;
    }
    return value;
}
