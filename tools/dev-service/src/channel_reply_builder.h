#pragma once

#include "channel_reply_form.h"

#include <QString>
#include <string>
#include <string_view>

// Writes a channel reply, {"channels":[...],"success":true}, from the stored JSON text of each
// entry, without parsing it: the stored text is already Qt's compact form, so the reply has the
// bytes QJsonDocument would write. Stored links relative to the service get the base address.
class ChannelReplyBuilder
{
public:
    explicit ChannelReplyBuilder(const QString &base);

    void addEntry(std::string_view storedJson);
    ChannelReplyForm finish();

private:
    void appendResolved(std::string_view storedJson);

    std::string m_json;
    std::string m_escapedBase;
    bool m_first = true;
    bool m_dependsOnBase = false;
};
