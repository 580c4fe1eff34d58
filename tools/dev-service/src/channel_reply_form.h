#pragma once

#include <httplib.h>
#include <memory>
#include <string>

// A playlist's channel reply made once and sent as it is to every client that asks for it:
// the JSON text and its gzip form.
class ChannelReplyForm
{
public:
    ChannelReplyForm(std::string json, bool dependsOnBase);

    // True when the reply holds links to the service's own address, so it is only valid for
    // the base address it was made for.
    bool dependsOnBase() const { return m_dependsOnBase; }
    std::size_t heldBytes() const;
    const std::string &json() const { return *m_json; }

    // Sends the gzip form when the request's Accept-Encoding allows gzip, the JSON otherwise.
    // The response shares the bytes; nothing is copied.
    void sendTo(const httplib::Request &request, httplib::Response &response) const;

    static bool acceptsGzip(const std::string &acceptEncoding);

private:
    static void sendBytes(httplib::Response &response, std::shared_ptr<const std::string> bytes);

    std::shared_ptr<const std::string> m_json;
    std::shared_ptr<const std::string> m_gzip;
    bool m_dependsOnBase = false;
};
