#pragma once

#include "screens/browser/entry_list_model.h"
#include "services/channel_entry.h"
#include "services/channel_selection.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The favourites of the active playlist as the dashboard read them; choosing one opens the
// playlist browser on its kind, which plays it at once.
class FavoritesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant favorites READ favoritesValue WRITE setFavoritesValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariant playlistId READ playlistId WRITE setPlaylistId NOTIFY inputsChanged)
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY inputsChanged)
    Q_PROPERTY(ChannelSelection channels READ channels WRITE setChannels NOTIFY inputsChanged)
    Q_PROPERTY(EntryListModel *model READ model CONSTANT)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY inputsChanged)

public:
    using QObject::QObject;

    QVariant favoritesValue() const { return QVariant::fromValue(m_favorites); }
    void setFavoritesValue(const QVariant &favorites);
    QVariant playlistId() const { return m_playlistId; }
    void setPlaylistId(const QVariant &id);
    QString playlistName() const { return m_playlistName; }
    void setPlaylistName(const QString &name);
    const ChannelSelection &channels() const { return m_channels; }
    void setChannels(const ChannelSelection &channels);
    EntryListModel *model() { return &m_model; }
    // Without an active playlist the rows do not react.
    bool canOpen() const;

    Q_INVOKABLE void open(int row);

signals:
    void inputsChanged();
    // The view pushes the playlist browser with these inputs.
    void browserRequested(const QVariantMap &inputs);

private:
    ChannelList m_favorites;
    QVariant m_playlistId;
    QString m_playlistName;
    ChannelSelection m_channels; // handed on unchanged
    EntryListModel m_model;
};
