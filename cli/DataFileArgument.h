#pragma once

#include "base/CustomizationData.h"

#include <QString>
#include <optional>

class Clock;
class Report;

// The data file a command names: a path, or the name of a data set in CmdData (NAME or NAME.K74, in
// any letter case).
QString DataFilePath(const QString& appPath, const QString& argument);

// Where a command writes the data file it is given: a bare data set name (NAME or NAME.K74) goes to
// CmdData/NAME.K74, replacing that data set in any letter case, as Save as does; anything else is a path.
QString DataFileOutputPath(const QString& appPath, const QString& argument);

// The items of the data file over the VR-K740 defaults its writer leaves out. Lines that reading
// passes over are reported on stderr with their line numbers (and as "problems" in JSON); with
// strict they make the file unusable. Nothing, with the report's error set, when the file cannot be
// used: the caller ends with exit status 2.
std::optional<CustomizationData> ReadDataFileArgument(const QString& appPath, const QString& argument, bool strict,
                                                      Clock& clock, Report& report);
