#pragma once

#include "services/channel_catalog.h"

#include <QByteArray>
#include <optional>

// Turns a channels reply into its catalogue in one pass over the bytes: the reply text is kept
// as it came (UTF-8) and each entry's fields become places in it, with the counts by kind taken
// on the way. Replies the fast reader does not take as they are (anything but an object with
// "success" true and a list of objects, or bytes it rejects) go through the general JSON
// reader, so that failures keep their results and messages.
class ChannelIngest
{
public:
    // The catalogue of an accepted reply; nothing when "success" is not exactly true. Throws
    // ServiceError when the body breaks the charset or JSON rules or "channels" is not a list
    // of objects.
    static std::optional<SharedCatalog> read(const QByteArray &body, const QByteArray &contentType);
};
