#include "RunOutput.h"

namespace {
// Per thread, so that the operation code writes as a single run does, wherever it runs.
thread_local RunOutput* threadOutput = nullptr;
} // namespace

RunOutput* ThreadOutput() {
    return threadOutput;
}

void TakeThreadOutput(RunOutput* output) {
    threadOutput = output;
}
