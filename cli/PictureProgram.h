#pragma once

#include <QString>

// Runs the picture program (the tool with its nvb commands) in place of this one, on the same command line:
// same process, output and signals. Returns only when it could not be started, with the reason.
QString RunPictureProgram(const QString& privateFolder, char* argv[]);
