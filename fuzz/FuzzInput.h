#pragma once

#include <QByteArray>
#include <QString>

// The fuzz input written to a file of a temporary folder under `name`, as the tool reads its files by path;
// empty when it cannot be written.
QString FuzzInputFile(const QString& name, const QByteArray& bytes);
