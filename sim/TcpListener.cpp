/*
 * Turns a "HOST:PORT" text into a listening TCP socket and reports the address it really got.
 * Opening closes any earlier socket first, splits the text, then binds the first address found.
 * Failures come back as text, with the socket closed; an empty string means success.
 */
#include "TcpListener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {
// A receipt printer takes a few KiB at a time; a small window lets a held printer stall the sender soon.
constexpr int ReceiveBufferBytes = 4096;
} // namespace

bool splitHostPort(const std::string& text, std::string& host, std::string& port) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:9100"
    // gives "::1" and "9100".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // Only digits and length are checked, so 99999 passes here. Host and port are already
    // overwritten even when this returns false.
    return port.find_first_not_of("0123456789") == std::string::npos && port.size() <= 5;
}

std::string TcpListener::open(const std::string& address) {
    close();
    std::string host;
    std::string port;
    if (!splitHostPort(address, host, port))
        return "expected HOST:PORT, got " + address;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Numeric only: a host name is refused rather than looked up.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); error != 0)
        return "address " + address + ": " + ::gai_strerror(error);
    std::string failure;
    m_fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    const int size = ReceiveBufferBytes;
    // The buffer size is set before listen() so that every accepted connection inherits it.
    if (m_fd < 0 || ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0 ||
        ::bind(m_fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(m_fd, 1) != 0)
        failure = "listen on " + address + ": " + std::strerror(errno);
    ::freeaddrinfo(found);
    if (!failure.empty()) {
        close();
        return failure;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // Asked back from the socket, because port 0 in the request lets the system choose. The port
    // is stored in network byte order.
    const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    // The split removed the brackets, so a host with a colon gets them back: "::1" with port 9100
    // becomes "[::1]:9100".
    const bool v6 = host.find(':') != std::string::npos;
    m_address = (v6 ? "[" + host + "]" : host) + ":" + std::to_string(boundPort);
    return {};
}

void TcpListener::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_address.clear();
}

} // namespace sim
