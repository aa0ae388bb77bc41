// vrk740-sim: a VR-K740 printer on a pseudo-terminal, for trying the tool without the hardware.

#include "CommandParser.h"
#include "NvImagePng.h"
#include "Options.h"
#include "PrinterModel.h"
#include "PseudoTerminal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) {
    g_stopRequested = 1;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

class Simulator {
public:
    Simulator(const sim::Options& options, sim::PrinterModel& model, sim::PseudoTerminal& line, std::FILE* transcript)
        : m_options(options), m_model(model), m_line(line), m_transcript(transcript) {
        m_parser.keepNvImageData(!options.nvPngDir.empty());
    }

    // Serves the line until a stop signal or --vanish-after; returns the exit code.
    int run(const sigset_t& waitMask) {
        if (checkCounts())
            return finish();
        std::uint8_t buffer[4096];
        while (!g_stopRequested) {
            pollfd entry{m_line.master(), 0, 0};
            if (!m_busy)
                entry.events |= POLLIN;
            if (!m_output.empty())
                entry.events |= POLLOUT;
            timespec timeout{};
            const timespec* timeoutPtr = nullptr;
            if (m_busy) {
                const auto left = std::max(Clock::duration::zero(), m_busyUntil - Clock::now());
                const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                timeout.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
                timeout.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
                timeoutPtr = &timeout;
            }
            // Stop signals are let through only while waiting here, so none is lost between the check and the wait.
            if (::ppoll(&entry, 1, timeoutPtr, &waitMask) < 0) {
                if (errno == EINTR)
                    continue;
                std::perror("vrk740-sim: ppoll");
                return 1;
            }
            if (m_busy && Clock::now() >= m_busyUntil) {
                m_busy = false;
                ::tcflow(m_line.slave(), TCOON);
            }
            if (entry.revents & (POLLERR | POLLNVAL)) {
                std::fprintf(stderr, "vrk740-sim: the line failed\n");
                return 1;
            }
            if (!m_busy && (entry.revents & POLLIN)) {
                const ssize_t count = ::read(m_line.master(), buffer, readLimit(sizeof buffer));
                if (count < 0 && errno != EAGAIN && errno != EINTR) {
                    std::perror("vrk740-sim: read");
                    return 1;
                }
                if (count > 0 && receive(buffer, static_cast<std::size_t>(count)))
                    return finish();
            } else if (entry.revents & POLLHUP) {
                // Cannot happen while our own slave descriptor is open; never spin on it if it does.
                std::fprintf(stderr, "vrk740-sim: the line hung up\n");
                return 1;
            }
            if (!sendPending())
                return 1;
        }
        return finish();
    }

private:
    // Reads stop exactly at the --busy-after and --vanish-after counts.
    std::size_t readLimit(std::size_t size) const {
        std::uint64_t limit = size;
        if (m_options.busyAfter && !m_busyDone && *m_options.busyAfter > m_received)
            limit = std::min(limit, *m_options.busyAfter - m_received);
        if (m_options.vanishAfter && *m_options.vanishAfter > m_received)
            limit = std::min(limit, *m_options.vanishAfter - m_received);
        return static_cast<std::size_t>(limit);
    }

    // Parses and answers the bytes; true when the printer is to vanish now.
    bool receive(const std::uint8_t* bytes, std::size_t count) {
        m_received += count;
        std::vector<sim::Command> commands;
        m_parser.feed(bytes, count, commands);
        const bool vanish = m_options.vanishAfter && m_received >= *m_options.vanishAfter;
        for (const sim::Command& command : commands) {
            record(command);
            const std::vector<std::uint8_t> reply = m_model.handle(command);
            if (!vanish)
                m_output.insert(m_output.end(), reply.begin(), reply.end());
        }
        return checkCounts();
    }

    // Starts the busy spell when its count is reached; true when the vanish count is reached.
    bool checkCounts() {
        if (m_options.vanishAfter && m_received >= *m_options.vanishAfter)
            return true;
        if (m_options.busyAfter && !m_busyDone && m_received >= *m_options.busyAfter) {
            // Before the reply goes out, so whoever sees the reply finds the line already held.
            m_busyDone = true;
            m_busy = true;
            m_busyUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(m_options.busySeconds));
            ::tcflow(m_line.slave(), TCOOFF);
        }
        return false;
    }

    bool sendPending() {
        while (!m_output.empty()) {
            const ssize_t count = ::write(m_line.master(), m_output.data(), m_output.size());
            if (count < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    return true;
                std::perror("vrk740-sim: write");
                return false;
            }
            m_output.erase(m_output.begin(), m_output.begin() + count);
        }
        return true;
    }

    void record(const sim::Command& command) {
        if (m_transcript) {
            std::fputs(sim::transcriptLine(command).c_str(), m_transcript);
            std::fputc('\n', m_transcript);
        }
        if (command.kind == sim::CommandKind::DefineNvImages && !m_options.nvPngDir.empty())
            writeNvImages(command);
        if (m_transcript)
            std::fflush(m_transcript);
    }

    // One PNG per image of FS q, each named in the transcript with its size in dots.
    void writeNvImages(const sim::Command& command) {
        const std::vector<sim::NvImage> images = sim::splitNvImages(command.args, command.data);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const std::string name = "nv" + std::to_string(i + 1) + ".png";
            const bool written = sim::writePng(images[i], m_options.nvPngDir + "/" + name);
            if (m_transcript)
                std::fprintf(m_transcript, "PNG %zu %dx%d %s\n", i + 1, images[i].xb * 8, images[i].yb * 8,
                             written ? name.c_str() : "(not written)");
        }
    }

    int finish() {
        std::vector<sim::Command> commands;
        m_parser.finish(commands);
        for (const sim::Command& command : commands)
            record(command);
        if (m_busy)
            ::tcflow(m_line.slave(), TCOON);
        return 0;
    }

    const sim::Options& m_options;
    sim::PrinterModel& m_model;
    sim::PseudoTerminal& m_line;
    std::FILE* m_transcript;
    sim::CommandParser m_parser;
    std::vector<std::uint8_t> m_output;
    std::uint64_t m_received = 0;
    bool m_busy = false;
    bool m_busyDone = false;
    Clock::time_point m_busyUntil;
};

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

    // The stop signals stay blocked except inside ppoll().
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGHUP);
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sim::PseudoTerminal line;
    if (const std::string error = line.open(); !error.empty()) {
        std::fprintf(stderr, "vrk740-sim: %s\n", error.c_str());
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

    Simulator simulator(options, model, line, transcript.get());
    return simulator.run(waitMask);
}
