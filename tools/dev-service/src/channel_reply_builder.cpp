#include "channel_reply_builder.h"

#include "base_address.h"
#include "compact_json_object.h"

namespace {

const std::string placeholder = BaseAddress::placeholder.toStdString();

// Where the JSON string that opens at `open` (a quote) closes.
std::size_t closingQuote(std::string_view json, std::size_t open)
{
    std::size_t position = open + 1;
    while (position < json.size() && json[position] != '"')
        position += json[position] == '\\' ? 2 : 1;
    return position;
}

} // namespace

ChannelReplyBuilder::ChannelReplyBuilder(const QString &base)
    : m_json(R"({"channels":[)"), m_escapedBase(CompactJsonObject::escapedText(base).toStdString())
{}

void ChannelReplyBuilder::addEntry(std::string_view storedJson)
{
    if (!m_first)
        m_json += ',';
    m_first = false;
    if (storedJson.find(placeholder) == std::string_view::npos)
        m_json += storedJson;
    else
        appendResolved(storedJson);
}

// Replaces the placeholder at the start of every string value, as BaseAddress::resolve does for
// parsed JSON; keys and text elsewhere in a string stay as they are.
void ChannelReplyBuilder::appendResolved(std::string_view storedJson)
{
    std::size_t copied = 0;
    for (std::size_t open = storedJson.find('"'); open != std::string_view::npos;) {
        const std::size_t close = closingQuote(storedJson, open);
        const bool isKey = close + 1 < storedJson.size() && storedJson[close + 1] == ':';
        const std::string_view content = storedJson.substr(open + 1, close - open - 1);
        if (!isKey && content.starts_with(placeholder)) {
            m_json.append(storedJson.substr(copied, open + 1 - copied));
            m_json += m_escapedBase;
            copied = open + 1 + placeholder.size();
            m_dependsOnBase = true;
        }
        open = close + 1 < storedJson.size() ? storedJson.find('"', close + 1)
                                             : std::string_view::npos;
    }
    m_json.append(storedJson.substr(copied));
}

ChannelReplyForm ChannelReplyBuilder::finish()
{
    m_json += R"(],"success":true})";
    m_json.shrink_to_fit();
    return ChannelReplyForm(std::move(m_json), m_dependsOnBase);
}
