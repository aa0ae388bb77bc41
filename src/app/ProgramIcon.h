#pragma once

#include <QPixmap>

// The program's picture: a receipt printer with a slip coming out.
QPixmap ProgramIcon(int size = 64);
