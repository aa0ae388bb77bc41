#pragma once

#include "LineSettings.h"
#include "PrinterModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct Options {
    Behaviour behaviour;
    LineSettings line;          // answers only while the line is set up like this
    bool exclusive = false;     // holds its line for itself, as a program using the port does
    std::string linkPath;       // symbolic link to the slave, empty for none
    std::string tcpAddress;     // HOST:PORT to listen on instead of a pseudo-terminal, empty for none
    std::string devicePath;     // an existing character device to serve instead, empty for none
    std::string transcriptPath; // one line per command, empty for none
    std::string nvPngDir;       // where received NV bit images go as PNG files, empty for nowhere
    std::string itemsPath;      // start values, "code=value" lines, empty for the factory settings
    std::optional<std::uint64_t> busyAfter;
    double busySeconds = 1.0;
    std::optional<std::uint64_t> vanishAfter;
    std::optional<std::uint64_t> hangUpAfter;
    bool help = false;
    bool version = false;
};

extern const char UsageText[];

// Fills `options` from the command line; returns what is wrong with it, or nothing.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options);

// Reads "code=value" lines (blank lines and lines starting with # skipped) into the printer's memory.
std::optional<std::string> loadItems(const std::string& path, PrinterModel& model);

} // namespace sim
