#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One run of a program as a whole process, as the system counts it: the wall time from its start to its end,
// and from wait4 its own CPU time and peak resident size, apart from the benchmark's and any other process's.
struct ProcessCost {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    int exitCode = -1; // -1 when it could not be started or did not end by itself
};

// Runs `command` (the program's path, then its arguments) to its end: no input, its standard output into
// `outputFile` (thrown away when none is given), its errors thrown away.
ProcessCost RunWholeProcess(const QStringList& command, const QString& outputFile = {});

// Repeated runs' figures: the middle one (of an even number, the upper of the two), the least and the most.
struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};
Spread SpreadOf(std::vector<double> values);
