#pragma once

#include <string>

namespace sim {

// The printer's network port: a listening TCP socket on a numeric address, one connection served at a time.
class TcpListener {
public:
    TcpListener() = default;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;
    ~TcpListener() { close(); }

    // Listens on "HOST:PORT" (port 0 picks a free one); returns what failed, or an empty text.
    std::string open(const std::string& address);
    void close();

    int fd() const { return m_fd; }
    // "HOST:PORT" with the port actually bound.
    const std::string& address() const { return m_address; }

private:
    int m_fd = -1;
    std::string m_address;
};

// Splits "HOST:PORT" ("[::1]:PORT" for IPv6); false when it is not of that form.
bool splitHostPort(const std::string& text, std::string& host, std::string& port);

} // namespace sim
