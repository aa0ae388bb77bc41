#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The commands and options of vrk740ctl, once: the parser takes its options from here and the help
// texts are written from the same entries, so they cannot disagree.

struct CtlCommand {
    QString name;        // "diff", or "nvb register" for an nvb action
    QString arguments;   // as in the usage line: "[FILE.K74]"
    QString description; // what it does, wrapped for the help text
};
const std::vector<CtlCommand>& CtlCommands();
const CtlCommand* FindCtlCommand(const QString& name);

struct CtlOption {
    QStringList names;    // "d", "device": -d and --device
    QString valueName;    // empty for a switch
    QString description;  // wrapped for the help text
    QStringList commands; // the commands it belongs to; empty: every command
};
const std::vector<CtlOption>& CtlOptionTable();
