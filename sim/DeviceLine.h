#pragma once

#include <string>

namespace sim {

// An existing character device as the printer's end of the line, such as the device end of a USB
// printer or serial gadget (/dev/g_printer0, /dev/ttyGS0), so the tool can be tried on the real
// host-side driver. Opened non-blocking; a terminal is made raw.
class DeviceLine {
public:
    DeviceLine() = default;
    DeviceLine(const DeviceLine&) = delete;
    DeviceLine& operator=(const DeviceLine&) = delete;
    ~DeviceLine() { close(); }

    // Returns what failed, or an empty text.
    std::string open(const std::string& path);
    void close();

    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace sim
