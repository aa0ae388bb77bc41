/*
 * Opens a character device for reading and writing and puts it in raw mode if it is a terminal.
 * The object holds one descriptor, with -1 meaning closed.
 */
#include "DeviceLine.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

std::string DeviceLine::open(const std::string& path) {
    // Lets go of an earlier device, so opening again does not leak its descriptor.
    close();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return path + ": " + std::strerror(errno);
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        close();
        return path + ": not a character device";
    }
    // A terminal would echo, translate line ends and take control characters: the printer wants every byte.
    termios settings{};
    // Devices that are not terminals have no line settings and skip this.
    if (::isatty(m_fd)) {
        if (::tcgetattr(m_fd, &settings) != 0) {
            close();
            return path + ": " + std::strerror(errno);
        }
        ::cfmakeraw(&settings);
        if (::tcsetattr(m_fd, TCSANOW, &settings) != 0) {
            // The text is built before close(), which may change errno.
            const std::string error = path + ": " + std::strerror(errno);
            close();
            return error;
        }
    }
    return {};
}

void DeviceLine::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace sim
