#pragma once

#include <QString>

class QFile;

// Opens the file named by `file` for reading when it is a regular file (itself or through links), as every
// data file is read: the open never waits on a FIFO put in its place, and a device is never read. Returns
// "not a regular file" or the system's reason when the file was not opened, else nothing.
QString OpenRegularFile(QFile& file);
