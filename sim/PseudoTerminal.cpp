/*
 * Creates a raw pseudo-terminal pair and keeps a symbolic link pointing at its slave. Opening or
 * creating again first undoes what the same object held, and a failed open releases whatever it
 * had already acquired. Errors come back as text built from errno, so an empty string means
 * success.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool makeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

std::string PseudoTerminal::open() {
    close();
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return failure("posix_openpt");
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        // The text is built before close(), whose system calls may overwrite errno.
        const std::string error = failure("grantpt/unlockpt");
        close();
        return error;
    }
    char name[256];
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        const std::string error = failure("ptsname_r");
        close();
        return error;
    }
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        const std::string error = failure("open slave");
        close();
        return error;
    }
    const int flags = ::fcntl(m_master, F_GETFL);
    if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC) != 0 || !makeRaw(m_master) || !makeRaw(m_slave)) {
        const std::string error = failure("set up the line");
        close();
        return error;
    }
    return {};
}

void PseudoTerminal::close() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    // Back to -1, so a second close(), such as the destructor's, does not close a descriptor
    // number that has since been reused.
    m_slave = -1;
    m_master = -1;
    m_slavePath.clear();
}

std::string SymbolicLink::create(const std::string& path, const std::string& target) {
    remove();
    struct stat status {};
    // lstat looks at the link itself, so a link whose target is gone is still found and replaced.
    if (::lstat(path.c_str(), &status) == 0) {
        if (!S_ISLNK(status.st_mode)) {
            // lstat succeeded, so errno is set by hand for failure() to read.
            errno = EEXIST;
            return failure(("link " + path + " (not a symbolic link)").c_str());
        }
        if (::unlink(path.c_str()) != 0)
            return failure(("remove old link " + path).c_str());
    }
    if (::symlink(target.c_str(), path.c_str()) != 0)
        return failure(("link " + path).c_str());
    m_path = path;
    m_target = target;
    return {};
}

void SymbolicLink::remove() {
    if (m_path.empty())
        return;
    char target[4096];
    // readlink adds no terminating zero, so the text is built from the returned length. A link
    // that now points elsewhere stays.
    const ssize_t length = ::readlink(m_path.c_str(), target, sizeof target);
    if (length >= 0 && std::string(target, static_cast<std::size_t>(length)) == m_target)
        ::unlink(m_path.c_str());
    m_path.clear();
    m_target.clear();
}

} // namespace sim
