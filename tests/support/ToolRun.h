#pragma once

#include <QProcess>
#include <QString>

// What a run of one of the programs gave; exit code -1 when it did not end within a minute.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program, set up in `process` (environment, folder), to its end.
inline Run RunTool(QProcess& process, const QString& program, const QStringList& arguments) {
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}
