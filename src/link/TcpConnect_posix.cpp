/*
 * Turns a Qt address into a socket address, starts the connect without waiting for it, and puts
 * connect errors into words. A returned socket belongs to the caller, which must wait for the
 * outcome itself when `error` is EINPROGRESS.
 */
#include "link/TcpConnect.h"

#include "link/DeviceFailure.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int StartTcpConnect(const QHostAddress& address, quint16 port, int& error) {
    // Large enough for either address family; `length` then tells connect() how much of it is
    // used.
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        // Qt gives the IPv4 address in host byte order, while the IPv6 bytes above are already in
        // network order.
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *in4;
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // errno is saved here, before close() on the failure path can overwrite it.
    error = ::connect(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0 ? 0 : errno;
    if (error == 0 || error == EINPROGRESS)
        return fd;
    ::close(fd);
    return -1;
}

QString ConnectFailureText(int error) {
    switch (error) {
    case ECONNREFUSED:
        return QStringLiteral("connection refused");
    case ENETUNREACH:
    case EHOSTUNREACH:
        return QStringLiteral("no route to the host");
    default:
        return SystemErrorText(error);
    }
}
