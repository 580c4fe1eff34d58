/*
 * Holds one reply in two ready forms, JSON and gzip, and serves either to any number of requests
 * without making it again. The constructor compresses once; sendTo then picks a form from the
 * request's Accept-Encoding and hands its shared bytes to sendBytes, which feeds the socket piece
 * by piece. The object is not changed after construction.
 */
#include "channel_reply_form.h"

#include "gzip.h"

#include <QByteArray>
#include <QList>
#include <algorithm>

namespace {

// Each call of the content provider hands the socket at most this much.
constexpr std::size_t writeStep = std::size_t{256} * 1024;

// A coding's q-value from the parameters after its name; 1 when none is given.
double qualityOf(const QList<QByteArray> &parameters)
{
    for (const QByteArray &parameter : parameters) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.startsWith("q=") || trimmed.startsWith("Q="))
            return trimmed.mid(2).toDouble();
    }
    return 1.0;
}

} // namespace

// m_gzip is made from *m_json, so m_json has to stay declared before it in the class.
ChannelReplyForm::ChannelReplyForm(std::string json, bool dependsOnBase)
    : m_json(std::make_shared<const std::string>(std::move(json))),
      m_gzip(std::make_shared<const std::string>(Gzip::compress(*m_json))),
      m_dependsOnBase(dependsOnBase)
{}

std::size_t ChannelReplyForm::heldBytes() const
{
    return m_json->size() + m_gzip->size();
}

bool ChannelReplyForm::acceptsGzip(const std::string &acceptEncoding)
{
    // "br, GZIP;q=0.5" gives true and "gzip;q=0" false. An empty header gives one empty name,
    // which matches nothing.
    for (const QByteArray &coding : QByteArray::fromStdString(acceptEncoding).split(',')) {
        QList<QByteArray> parameters = coding.split(';');
        const QByteArray name = parameters.takeFirst().trimmed().toLower();
        if ((name == "gzip" || name == "x-gzip") && qualityOf(parameters) > 0)
            return true;
    }
    return false;
}

void ChannelReplyForm::sendTo(const httplib::Request &request, httplib::Response &response) const
{
    // Caches between the service and the client must keep the two forms apart.
    response.set_header("Vary", "Accept-Encoding");
    if (acceptsGzip(request.get_header_value("Accept-Encoding"))) {
        response.set_header("Content-Encoding", "gzip");
        sendBytes(response, m_gzip);
        return;
    }
    sendBytes(response, m_json);
}

void ChannelReplyForm::sendBytes(httplib::Response &response,
                                 std::shared_ptr<const std::string> bytes)
{
    // Read before the lambda's capture moves `bytes` away.
    const std::size_t size = bytes->size();
    // The lambda owns a share of the bytes, so they outlive this object while a slow client is
    // still reading.
    response.set_content_provider(size, "application/json",
                                  [bytes = std::move(bytes)](std::size_t offset, std::size_t length,
                                                             httplib::DataSink &sink) {
                                      return sink.write(bytes->data() + offset,
                                                        std::min(length, writeStep));
                                  });
}
