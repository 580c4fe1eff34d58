#pragma once

#include "services/channel_entry.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The details page of one movie: cover, facts, plot and cast from the service, "Play" (left
// to the page that opened it) and the trailer.
class MovieDetailScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QVariant playlistId READ playlistId WRITE setPlaylistId NOTIFY itemChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY detailsChanged)
    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY detailsChanged)
    Q_PROPERTY(QStringList facts READ facts NOTIFY detailsChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY detailsChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY detailsChanged)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY detailsChanged)

public:
    static constexpr auto kYouTubeWatch = "https://www.youtube.com/watch";

    using QObject::QObject;

    QVariantMap item() const { return m_item.toVariantMap(); }
    void setItem(const QVariantMap &item);
    QVariant playlistId() const { return m_playlistId; }
    void setPlaylistId(const QVariant &id);
    bool loading() const { return m_loading; }
    QString title() const;
    QString cover() const;
    QStringList facts() const;
    QString plot() const { return infoText("plot"); }
    QString cast() const { return infoText("cast"); }
    bool hasTrailer() const { return !infoText("youtubeTrailer").isEmpty(); }

    // The address a trailer value stands for: a full http(s) address as it is, a bare
    // identifier as its YouTube watch page. Other schemes are never opened: nothing.
    static std::optional<QUrl> trailerAddress(const QString &trailer);

    // Runs once when the page starts.
    Q_INVOKABLE void loadInfo();
    Q_INVOKABLE void openTrailer();

signals:
    void itemChanged();
    void detailsChanged();

private:
    QCoro::Task<void> fetchInfo(QString id);
    QString infoText(const char *key) const;

    QJsonObject m_item;
    QVariant m_playlistId;
    bool m_loading = true;
    std::optional<QJsonObject> m_info;
};
