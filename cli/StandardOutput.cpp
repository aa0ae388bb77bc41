#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>

namespace {
// The process has one standard output; once a write to it failed, the stream forgets why.
int g_outputError = 0;

void noteFailure() {
    if (g_outputError == 0)
        g_outputError = errno;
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

int CloseOut() {
    // A file system may report a failed write only when the file is closed.
    if (std::fclose(stdout) != 0)
        noteFailure();
    return g_outputError;
}
