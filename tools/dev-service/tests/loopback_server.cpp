/*
 * Binding happens in the constructor, so the port and url() are usable before start() runs the
 * accept loop on its own thread; stop() ends that loop and then joins the thread.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackServer::LoopbackServer() : m_port(m_server.bind_to_any_port("127.0.0.1")) {}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::start()
{
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

void LoopbackServer::stop()
{
    m_server.stop();
    // Without a start, or on a second stop from the destructor, there is no thread left to join.
    if (m_thread.joinable())
        m_thread.join();
}

std::string LoopbackServer::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int LoopbackServer::closedPort()
{
    const int socketDescriptor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socketDescriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        getsockname(socketDescriptor, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Binding port 0 let the kernel pick a free port; closing the socket leaves that number
    // without a listener.
    close(socketDescriptor);
    return port;
}
