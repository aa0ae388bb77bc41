#include "base/LogAppend.h"

#include "base/WindowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <windows.h>

namespace {

const wchar_t* native(const QString& path) {
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

// Never follows a link (a reparse point) into another of the user's files; others may append, read and rename
// it meanwhile, as other runs do.
HANDLE openForAppend(const QString& path) {
    return CreateFileW(native(path), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool sameFile(HANDLE opened, const QString& path) {
    const HANDLE named =
        CreateFileW(native(path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = GetFileInformationByHandle(opened, &a) && GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// The month's file opened and locked, so that no other run rotates it meanwhile. A run that waited for the
// lock while another rotated holds the renamed file: it opens the new one at the path instead.
HANDLE openLocked(const QString& path, DWORD& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const HANDLE file = openForAppend(path);
        if (file == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            return file;
        }
        OVERLAPPED whole{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) && sameFile(file, path))
            return file;
        CloseHandle(file);
    }
    error = ERROR_SHARING_VIOLATION;
    return INVALID_HANDLE_VALUE;
}

} // namespace

QString DefaultStateFolder() {
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    return QDir::isAbsolutePath(local) ? local : QDir::homePath() + QStringLiteral("/AppData/Local");
}

qint64 CurrentThreadNumber() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return qint64(GetCurrentProcessId());
    return qint64(GetCurrentThreadId());
}

QString AppendLogLine(const QString& path, const QString& rotated, const QByteArray& line, qint64 maxBytes) {
    const QString file = QDir::toNativeSeparators(path);
    DWORD error = 0;
    HANDLE handle = openLocked(file, error);
    if (handle == INVALID_HANDLE_VALUE && error == ERROR_PATH_NOT_FOUND && QDir().mkpath(QFileInfo(path).path()))
        handle = openLocked(file, error);
    if (handle == INVALID_HANDLE_VALUE)
        return WindowsErrorText(error);
    BY_HANDLE_FILE_INFORMATION information{};
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return QStringLiteral("not a regular file");
    }
    // Renamed while the lock is held: a run waiting for it then finds a new file at the path.
    if (size.QuadPart + line.size() > maxBytes &&
        MoveFileExW(native(file), native(QDir::toNativeSeparators(rotated)), MOVEFILE_REPLACE_EXISTING)) {
        CloseHandle(handle);
        handle = openLocked(file, error);
        if (handle == INVALID_HANDLE_VALUE)
            return WindowsErrorText(error);
    }
    // One write per line, so that lines of runs writing at once never mix.
    DWORD written = 0;
    const bool ok = WriteFile(handle, line.constData(), DWORD(line.size()), &written, nullptr);
    error = GetLastError();
    CloseHandle(handle);
    if (!ok)
        return WindowsErrorText(error);
    if (written != DWORD(line.size()))
        return QStringLiteral("the write stopped short");
    return {};
}
