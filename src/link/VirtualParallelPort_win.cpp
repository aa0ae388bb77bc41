/*
 * Writes print data to a Windows printer device through a file handle that the port object owns.
 * open() obtains the handle, send() passes the bytes on one at a time, and close() or the
 * destructor releases it. Failures while sending go to the context, whose stop cause becomes the
 * result; without a handle, send() and close() return at once with a default result.
 */
#include "link/SystemPorts.h"

#include "base/InterfaceSettings.h"
#include "link/DeviceFailure.h"
#include "link/PortContext.h"
#include "link/WindowsPortError.h"

#include <QCoreApplication>

#include <windows.h>

namespace {

// The system's printer device LPT1: to LPT3: (unless bound to another path), written as a file, raw bytes, send
// only. A failed write stops the operation with the system's reason.
class VirtualParallelPort final : public Transport {
    // Supplies tr() without QObject, with the class name as the translation context.
    Q_DECLARE_TR_FUNCTIONS(VirtualParallelPort)
public:
    explicit VirtualParallelPort(PortContext& context) : m_context(context) {}
    ~VirtualParallelPort() override {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    VirtualParallelPort(const VirtualParallelPort&) = delete;
    VirtualParallelPort& operator=(const VirtualParallelPort&) = delete;

    PortResult open() override;
    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override { return {}; }
    bool replyCanStillCome() const override { return false; }
    bool busy() override { return false; }
    PortResult close() override;

private:
    PortContext& m_context;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

PortResult VirtualParallelPort::open() {
    const InterfaceSettings& s = m_context.settings();
    // The sharing mode below lets others open the device for reading only while this handle is
    // open.
    const QString device = s.lptDevice(s.LptPort);
    // Never creates a file: a printer device that is not there is a failure, not a new file of that name.
    m_handle = CreateFileW(reinterpret_cast<const wchar_t*>(device.utf16()), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (m_handle != INVALID_HANDLE_VALUE)
        return {};
    const DeviceFailure failure =
        DescribeDeviceFailure(device, UserText::same(PortErrorText(GetLastError())), DeviceKind::Printer);
    return m_context.refuseOpen(QStringLiteral("Virtual"),
                                tr("Can not open the printer device.\r\nPlease check the printer port."), failure);
}

PortResult VirtualParallelPort::send(const QByteArray& bytes) {
    if (m_handle == INVALID_HANDLE_VALUE)
        return {};
    // Single-byte writes let a stop request take effect between bytes: if it comes during the
    // first of three, the other two are not sent.
    for (const char b : bytes) {
        if (m_context.isStopRequested())
            return m_context.stopCause();
        DWORD written = 0;
        if (!WriteFile(m_handle, &b, 1, &written, nullptr)) {
            m_context.portFailed(PortErrorText(GetLastError()));
            return m_context.stopCause();
        }
        // WriteFile can succeed and still report no byte written; without this check that byte
        // would be lost unnoticed.
        if (written != 1) {
            m_context.portFailed(QStringLiteral("the write stopped short"));
            return m_context.stopCause();
        }
    }
    return {};
}

PortResult VirtualParallelPort::close() {
    if (m_handle == INVALID_HANDLE_VALUE)
        return {};
    PortResult result;
    // The member is cleared before closing, so a second close() or the destructor cannot close the
    // handle again, even when CloseHandle fails.
    const HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    // A refused close fills in the reason only and leaves the status as it was.
    if (!CloseHandle(handle))
        result.reason = PortErrorText(GetLastError());
    return result;
}

} // namespace

// Stands outside the unnamed namespace because other files link to it, while the class stays
// private to this one.
std::unique_ptr<Transport> MakeVirtualParallelPort(PortContext& context) {
    return std::make_unique<VirtualParallelPort>(context);
}
