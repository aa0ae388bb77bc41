#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// The goals of one benchmark. Each figure is printed with its goal and whether it met it; at the end a
// missed goal is named on stderr and the benchmark exits with status 1, so a run that misses cannot pass
// for one that met them all.
class Goals {
public:
    explicit Goals(const char* program) : m_program(program) {}

    // "[goal: <goal>, met]" or "[goal: <goal>, MISSED]" for the figure's line.
    QString check(bool met, const QString& what, const QString& goal) {
        if (!met)
            m_missed << what + QStringLiteral(" (goal: ") + goal + QLatin1Char(')');
        return QStringLiteral("[goal: %1, %2]").arg(goal, met ? QStringLiteral("met") : QStringLiteral("MISSED"));
    }

    // The exit status: 0 when every goal was met.
    int finish() const {
        for (const QString& missed : m_missed)
            std::fprintf(stderr, "%s: MISSED %s\n", m_program, qPrintable(missed));
        if (m_missed.isEmpty())
            std::printf("%s: every goal met\n", m_program);
        return m_missed.isEmpty() ? 0 : 1;
    }

private:
    const char* m_program;
    QStringList m_missed;
};
