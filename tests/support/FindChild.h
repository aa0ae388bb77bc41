#pragma once

#include <QObject>
#include <QtGlobal>

// The child of `parent` named `name`. A missing one ends the test run with a failure that names it
// (a renamed or removed control), where using the null pointer would crash without saying what.
template <typename T>
T* child(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named \"%s\" in %s \"%s\"", T::staticMetaObject.className(), name,
               parent->metaObject()->className(), qPrintable(parent->objectName()));
    return found;
}
