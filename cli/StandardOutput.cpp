#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// The process has one standard output; once a write to it failed, the stream forgets why.
QString g_outputError;

void noteFailure() {
    if (g_outputError.isEmpty())
        g_outputError = QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

void WriteOut(const QByteArray& bytes) {
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        noteFailure();
}

QString CloseOut() {
    // A file system may report a failed write only when the file is closed.
    if (std::fclose(stdout) != 0)
        noteFailure();
    return g_outputError;
}
