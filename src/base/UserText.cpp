/*
 * Pairs a source text with its translation, looked up at the call.
 */
#include "base/UserText.h"

#include <QCoreApplication>

UserText UserText::translated(const char* context, const char* source) {
    return {QString::fromUtf8(source), QCoreApplication::translate(context, source)};
}
