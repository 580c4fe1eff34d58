#pragma once

#include "player/mpv_engine.h"
#include "player/recovery_policy.h"

#include <QJsonObject>

// The HTTP headers a stream is opened with. A playlist may name the User-Agent, Referer and
// other headers one channel needs ("userAgent", "referrer", "headers" of its entry): the entry's
// User-Agent takes the place of the browser one, and a recovery stage that changed the
// User-Agent still wins after it. An entry without them is opened as before.
class EntryRequestHeaders
{
public:
    static MpvEngine::HttpHeaders forEntry(const QJsonObject &entry, const RecoveryPolicy &policy);
};
