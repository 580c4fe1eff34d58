#pragma once

#include <QJsonObject>
#include <QList>

// One of the user's playlists as the service delivers it: "id" (integer), "name", "type"
// ("m3u_url" or another source kind) and "is_active" (1 means active). Other fields travel
// along untouched.
using PlaylistRecord = QJsonObject;
using PlaylistList = QList<PlaylistRecord>;
