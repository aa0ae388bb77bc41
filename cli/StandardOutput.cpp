#include "StandardOutput.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// The process has one standard output; once a write to it failed, the stream forgets why. Several printers'
// runs write it and ask about it from their threads.
std::atomic<int> g_outputError{0};

void noteFailure() {
    // A failure that left no error number is a failure all the same.
    int none = 0;
    g_outputError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}
} // namespace

void WriteOut(const QByteArray& bytes) {
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        noteFailure();
}

bool OutputFailed() {
    return g_outputError != 0;
}

QString OutputFailure() {
    const int error = g_outputError;
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

int CloseOut() {
    // A file system may report a failed write only when the file is closed.
    if (std::fclose(stdout) != 0)
        noteFailure();
    return g_outputError;
}
