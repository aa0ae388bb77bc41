// vrk740-sim: a VR-K740 printer on a pseudo-terminal or a TCP port, for trying the tool without the hardware.

#include "CommandParser.h"
#include "DeviceLine.h"
#include "NvImagePng.h"
#include "Options.h"
#include "PrinterModel.h"
#include "PseudoTerminal.h"
#include "TcpListener.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stopRequested = 0;
volatile std::sig_atomic_t g_releaseRequested = 0;
volatile std::sig_atomic_t g_settleRequested = 0;

void requestStop(int) {
    g_stopRequested = 1;
}

void requestRelease(int) {
    g_releaseRequested = 1;
}

void requestSettle(int) {
    g_settleRequested = 1;
}

// Answers SIGUSR2 once everything that came in before it has been taken in, so a test reads a transcript
// that holds all the tool sent.
void reportSettled() {
    g_settleRequested = 0;
    std::printf("settled\n");
    std::fflush(stdout);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// How serving one line or connection ended.
enum class End { Stopped, Vanished, PeerClosed, Failed };

class Simulator {
public:
    Simulator(const sim::Options& options, sim::PrinterModel& model, std::FILE* transcript)
        : m_options(options), m_model(model), m_transcript(transcript) {
        m_parser.keepNvImageData(!options.nvPngDir.empty());
    }

    // Serves one line until a stop signal, --vanish-after, the peer's end or a failure. `holdFd` is the
    // descriptor whose output is held during a busy spell (the slave of a pseudo-terminal), or -1 for a
    // socket, where not reading is enough: the peer's data then piles up until its send buffer is full.
    End serve(int fd, int holdFd, const sigset_t& waitMask) {
        m_fd = fd;
        m_holdFd = holdFd;
        struct stat status {};
        m_socket = ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
        m_hungUp = false;
        m_output.clear();
        m_late.clear();
        m_lastReplyDue = {};
        const End end = serveLoop(waitMask);
        flushParser();
        if (m_busy && m_holdFd >= 0)
            ::tcflow(m_holdFd, TCOON);
        m_busy = false;
        return end;
    }

private:
    End serveLoop(const sigset_t& waitMask) {
        if (checkCounts())
            return End::Vanished;
        std::uint8_t buffer[4096];
        while (!g_stopRequested) {
            if (m_busy && (Clock::now() >= m_busyUntil || g_releaseRequested)) {
                m_busy = false;
                if (m_holdFd >= 0)
                    ::tcflow(m_holdFd, TCOON);
            }
            pollfd entry{m_fd, 0, 0};
            if (!m_busy)
                entry.events |= POLLIN;
            if (!m_output.empty())
                entry.events |= POLLOUT;
            // A held line stays held: what waits on it is not taken in.
            if (g_settleRequested && m_busy)
                reportSettled();
            timespec timeout{};
            const timespec* timeoutPtr = g_settleRequested ? &timeout : nullptr;
            // Woken for the end of a busy spell or for the next late reply, whichever comes first.
            std::optional<Clock::time_point> wake;
            if (m_busy)
                wake = m_busyUntil;
            if (!m_late.empty() && (!wake || m_late.front().due < *wake))
                wake = m_late.front().due;
            if (wake && !g_settleRequested) {
                const auto left = std::max(Clock::duration::zero(), *wake - Clock::now());
                const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                timeout.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
                timeout.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
                timeoutPtr = &timeout;
            }
            // Stop signals are let through only while waiting here, so none is lost between the check and the wait.
            const int ready = ::ppoll(&entry, 1, timeoutPtr, &waitMask);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                std::perror("vrk740-sim: ppoll");
                return End::Failed;
            }
            if (ready == 0 && g_settleRequested)
                reportSettled();
            if (entry.revents & POLLNVAL) {
                std::fprintf(stderr, "vrk740-sim: the line failed\n");
                return End::Failed;
            }
            if (!m_busy && (entry.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t count = ::read(m_fd, buffer, readLimit(sizeof buffer));
                if (count == 0 || (count < 0 && (errno == ECONNRESET || errno == EPIPE)))
                    return End::PeerClosed;
                if (count < 0 && errno != EAGAIN && errno != EINTR) {
                    std::perror("vrk740-sim: read");
                    return End::Failed;
                }
                if (count > 0 && receive(buffer, static_cast<std::size_t>(count)))
                    return End::Vanished;
            } else if (entry.revents & (POLLHUP | POLLERR)) {
                // Held, and the peer went: nothing more will come.
                return End::PeerClosed;
            }
            releaseDueReplies();
            if (const std::optional<End> end = sendPending())
                return *end;
        }
        return End::Stopped;
    }

    // Reads stop exactly at the --busy-after and --vanish-after counts.
    std::size_t readLimit(std::size_t size) const {
        std::uint64_t limit = size;
        if (m_options.busyAfter && !m_busyDone && *m_options.busyAfter > m_received)
            limit = std::min(limit, *m_options.busyAfter - m_received);
        if (m_options.vanishAfter && *m_options.vanishAfter > m_received)
            limit = std::min(limit, *m_options.vanishAfter - m_received);
        if (m_options.hangUpAfter && !m_hangUpDone && *m_options.hangUpAfter > m_received)
            limit = std::min(limit, *m_options.hangUpAfter - m_received);
        return static_cast<std::size_t>(limit);
    }

    // Parses and answers the bytes; true when the printer is to vanish now.
    bool receive(const std::uint8_t* bytes, std::size_t count) {
        // A connection this printer has closed still takes bytes, acknowledged but never read as commands.
        if (m_hungUp)
            return false;
        m_received += count;
        if (!lineSetRight())
            return checkCounts();
        std::vector<sim::Command> commands;
        m_parser.feed(bytes, count, commands);
        const bool vanish = m_options.vanishAfter && m_received >= *m_options.vanishAfter;
        for (const sim::Command& command : commands) {
            record(command);
            const std::vector<std::uint8_t> reply = m_model.handle(command);
            if (!vanish && !reply.empty())
                queuePieces(m_model.pieces(command, reply));
        }
        return checkCounts();
    }

    // Bytes sent at other line settings than the printer's own reach it as noise.
    bool lineSetRight() const {
        termios line{};
        return !m_options.line.any() || m_holdFd < 0 ||
               (::tcgetattr(m_holdFd, &line) == 0 && sim::lineMatches(line, m_options.line));
    }

    // A reply, and each part of it, leaves behind every reply before it, as from one printer answering in turn;
    // an unsolicited block leaves at its time.
    void queuePieces(const std::vector<sim::Piece>& pieces) {
        Clock::time_point due = Clock::now();
        Clock::time_point replyDue = due;
        for (const sim::Piece& piece : pieces) {
            due = (piece.unsolicited ? replyDue : due) + std::chrono::milliseconds(piece.gapMs);
            if (!piece.unsolicited) {
                due = std::max(due, m_lastReplyDue);
                m_lastReplyDue = replyDue = due;
            }
            const auto at =
                std::upper_bound(m_late.begin(), m_late.end(), due,
                                 [](Clock::time_point time, const LateReply& late) { return time < late.due; });
            m_late.insert(at, {due, piece.bytes});
        }
        releaseDueReplies();
    }

    void releaseDueReplies() {
        const Clock::time_point now = Clock::now();
        while (!m_late.empty() && m_late.front().due <= now) {
            m_output.insert(m_output.end(), m_late.front().bytes.begin(), m_late.front().bytes.end());
            m_late.pop_front();
        }
    }

    // Starts the busy spell when its count is reached; true when the vanish count is reached.
    bool checkCounts() {
        if (m_options.vanishAfter && m_received >= *m_options.vanishAfter)
            return true;
        if (m_options.hangUpAfter && !m_hangUpDone && m_received >= *m_options.hangUpAfter) {
            m_hangUpDone = true;
            // The end of its data on a connection; a line has no such thing, so it goes as if unplugged.
            if (!m_socket)
                return true;
            m_hungUp = true;
            m_output.clear();
            m_late.clear();
            ::shutdown(m_fd, SHUT_WR);
        }
        if (m_options.busyAfter && !m_busyDone && m_received >= *m_options.busyAfter) {
            // Before the reply goes out, so whoever sees the reply finds the line already held.
            m_busyDone = true;
            m_busy = true;
            g_releaseRequested = 0;
            m_busyUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(m_options.busySeconds));
            if (m_holdFd >= 0)
                ::tcflow(m_holdFd, TCOOFF);
            // Whoever drives the printer learns that the line is held from here on.
            std::printf("busy\n");
            std::fflush(stdout);
        }
        return false;
    }

    // Nothing while all is well or the rest must wait; otherwise how serving ends.
    std::optional<End> sendPending() {
        while (!m_output.empty()) {
            // SIGPIPE is ignored, so a peer that has gone shows as EPIPE here.
            const ssize_t count = ::write(m_fd, m_output.data(), m_output.size());
            if (count < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    return std::nullopt;
                if (errno == EPIPE || errno == ECONNRESET)
                    return End::PeerClosed;
                std::perror("vrk740-sim: write");
                return End::Failed;
            }
            m_output.erase(m_output.begin(), m_output.begin() + count);
        }
        return std::nullopt;
    }

    void record(const sim::Command& command) {
        if (m_transcript) {
            std::fputs(sim::transcriptLine(command).c_str(), m_transcript);
            std::fputc('\n', m_transcript);
        }
        if (command.kind == sim::CommandKind::DefineNvImages && !m_options.nvPngDir.empty())
            writeNvImages(command);
        // A transcript that can no longer be written is said once; the printer goes on.
        if (m_transcript && std::fflush(m_transcript) != 0 && !m_transcriptFailed) {
            m_transcriptFailed = true;
            std::fprintf(stderr, "vrk740-sim: cannot write %s: %s\n", m_options.transcriptPath.c_str(),
                         std::strerror(errno));
        }
    }

    // One PNG per image of FS q, each named in the transcript with its size in dots.
    void writeNvImages(const sim::Command& command) {
        const std::vector<sim::NvImage> images = sim::splitNvImages(command.args, command.data);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const std::string name = "nv" + std::to_string(i + 1) + ".png";
            const std::string path = m_options.nvPngDir + "/" + name;
            const std::string error = sim::writePng(images[i], path);
            if (!error.empty())
                std::fprintf(stderr, "vrk740-sim: cannot write %s: %s\n", path.c_str(), error.c_str());
            if (m_transcript)
                std::fprintf(m_transcript, "PNG %zu %dx%d %s\n", i + 1, images[i].xb * 8, images[i].yb * 8,
                             error.empty() ? name.c_str() : "(not written)");
        }
    }

    // The stream ended: a pending text run is complete, and a command cut off on the way is named in a
    // closing "unfinished: ..." line, so a half-sent command shows in the transcript.
    void flushParser() {
        std::vector<sim::Command> commands;
        const std::string unfinished = m_parser.finish(commands);
        for (const sim::Command& command : commands)
            record(command);
        if (!unfinished.empty() && m_transcript) {
            std::fprintf(m_transcript, "unfinished: %s\n", unfinished.c_str());
            std::fflush(m_transcript);
        }
    }

    const sim::Options& m_options;
    sim::PrinterModel& m_model;
    std::FILE* m_transcript;
    bool m_transcriptFailed = false;
    int m_fd = -1;
    int m_holdFd = -1;
    sim::CommandParser m_parser;
    std::vector<std::uint8_t> m_output;
    struct LateReply {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<LateReply> m_late;     // in the order they leave
    Clock::time_point m_lastReplyDue; // when the last reply queued leaves
    std::uint64_t m_received = 0;
    bool m_busy = false;
    bool m_busyDone = false;
    bool m_socket = false;
    bool m_hungUp = false;     // this connection was closed by the printer: what comes is not parsed
    bool m_hangUpDone = false; // --hang-up-after happens once
    Clock::time_point m_busyUntil;
};

int exitCode(End end) {
    return end == End::Failed ? 1 : 0;
}

// Plays the printer on a pseudo-terminal, whose slave stands in for a serial port or a USB printer device.
int servePseudoTerminal(const sim::Options& options, Simulator& simulator, const sigset_t& waitMask) {
    sim::PseudoTerminal line;
    if (const std::string error = line.open(); !error.empty()) {
        std::fprintf(stderr, "vrk740-sim: %s\n", error.c_str());
        return 1;
    }
    if (options.exclusive && ::ioctl(line.slave(), TIOCEXCL) != 0) {
        std::perror("vrk740-sim: TIOCEXCL");
        return 1;
    }
    sim::SymbolicLink link;
    if (!options.linkPath.empty()) {
        if (const std::string error = link.create(options.linkPath, line.slavePath()); !error.empty()) {
            std::fprintf(stderr, "vrk740-sim: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%s\n", line.slavePath().c_str());
    std::fflush(stdout);
    return exitCode(simulator.serve(line.master(), line.slave(), waitMask));
}

// Plays the printer on an existing device: the gadget's end of a USB printer or serial line, whose host end
// is the real driver under test. Not reading is the busy spell there: the driver's queue fills and its
// writes stall, as with a printer that stops taking data.
int serveDevice(const sim::Options& options, Simulator& simulator, const sigset_t& waitMask) {
    sim::DeviceLine line;
    if (const std::string error = line.open(options.devicePath); !error.empty()) {
        std::fprintf(stderr, "vrk740-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", options.devicePath.c_str());
    std::fflush(stdout);
    return exitCode(simulator.serve(line.fd(), -1, waitMask));
}

// Plays a network printer: one connection at a time, the printer's memory kept from one to the next.
int serveTcp(const sim::Options& options, Simulator& simulator, const sigset_t& waitMask) {
    sim::TcpListener listener;
    if (const std::string error = listener.open(options.tcpAddress); !error.empty()) {
        std::fprintf(stderr, "vrk740-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", listener.address().c_str());
    std::fflush(stdout);
    while (!g_stopRequested) {
        pollfd entry{listener.fd(), POLLIN, 0};
        // Settled between connections once none waits to be taken.
        const timespec now{};
        const int ready = ::ppoll(&entry, 1, g_settleRequested ? &now : nullptr, &waitMask);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::perror("vrk740-sim: ppoll");
            return 1;
        }
        if (ready == 0) {
            reportSettled();
            continue;
        }
        const int connection = ::accept4(listener.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0)
            continue; // the peer gave up before it was taken
        const End end = simulator.serve(connection, -1, waitMask);
        ::close(connection);
        if (end != End::PeerClosed)
            return exitCode(end);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    sim::Options options;
    if (const auto error = sim::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "vrk740-sim: %s\n%s", error->c_str(), sim::UsageText);
        return 2;
    }
    if (options.help) {
        std::fputs(sim::UsageText, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("vrk740-sim " VRK_VERSION);
        return 0;
    }
    // A folder that is not there would take no picture, and nobody would hear of it.
    if (!options.nvPngDir.empty()) {
        struct stat folder {};
        const char* why = ::stat(options.nvPngDir.c_str(), &folder) != 0         ? std::strerror(errno)
                          : !S_ISDIR(folder.st_mode)                             ? "not a folder"
                          : ::access(options.nvPngDir.c_str(), W_OK | X_OK) != 0 ? std::strerror(errno)
                                                                                 : nullptr;
        if (why) {
            std::fprintf(stderr, "vrk740-sim: --nv-png-dir %s: %s\n", options.nvPngDir.c_str(), why);
            return 2;
        }
    }
    sim::PrinterModel model(options.behaviour);
    if (!options.itemsPath.empty()) {
        if (const auto error = sim::loadItems(options.itemsPath, model)) {
            std::fprintf(stderr, "vrk740-sim: %s\n", error->c_str());
            return 2;
        }
    }
    FilePtr transcript;
    if (!options.transcriptPath.empty()) {
        transcript.reset(std::fopen(options.transcriptPath.c_str(), "w"));
        if (!transcript) {
            std::fprintf(stderr, "vrk740-sim: cannot write %s: %s\n", options.transcriptPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }

    // The stop, release and settle signals stay blocked except inside ppoll().
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    sigaddset(&stopSignals, SIGUSR1);
    sigaddset(&stopSignals, SIGUSR2);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGHUP);
    sigdelset(&waitMask, SIGUSR1);
    sigdelset(&waitMask, SIGUSR2);
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // SIGUSR1 ends a busy spell at once, so a test can hold the line exactly as long as it needs.
    action.sa_handler = requestRelease;
    sigaction(SIGUSR1, &action, nullptr);
    action.sa_handler = requestSettle;
    sigaction(SIGUSR2, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the file size limit then fails and is reported instead of ending the printer.
    std::signal(SIGXFSZ, SIG_IGN);

    Simulator simulator(options, model, transcript.get());
    if (!options.devicePath.empty())
        return serveDevice(options, simulator, waitMask);
    return options.tcpAddress.empty() ? servePseudoTerminal(options, simulator, waitMask)
                                      : serveTcp(options, simulator, waitMask);
}
