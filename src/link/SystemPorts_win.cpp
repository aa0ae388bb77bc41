/*
 * Makes a USB port that always refuses to open, so callers get an ordinary Transport and the usual
 * failure path instead of a null pointer. open() reports the reason and the alternatives through
 * the context; the other operations do nothing or return fixed answers, as there is no device
 * behind them.
 */
#include "link/SystemPorts.h"

#include "base/InterfaceSettings.h"
#include "link/PortContext.h"

#include <QCoreApplication>

namespace {

// A USB printer-class device is not reached on this system yet: the port says so, clearly, and opens nothing.
class UsbPortRefused final : public Transport {
public:
    explicit UsbPortRefused(PortContext& context) : m_context(context) {}
    PortResult open() override {
        const InterfaceSettings& s = m_context.settings();
        // The configured device is still named, so the message shows which setting was refused.
        const DeviceFailure failure{
            s.usbDevice(s.UsbPort),
            UserText::translated("USBCont", QT_TRANSLATE_NOOP("USBCont", "not available on this system")),
            UserText::translated("USBCont", QT_TRANSLATE_NOOP("USBCont", "use the printer's serial or network "
                                                                         "interface, or its Windows printer driver")),
            QStringLiteral("use --interface serial or --interface lan")};
        return m_context.refuseOpen(
            QStringLiteral("USB"),
            QCoreApplication::translate("USBCont",
                                        "Can not open the USB printer device.\r\nPlease check the USB port."),
            failure);
    }
    PortResult send(const QByteArray&) override { return {}; }
    PortResult receive() override { return {}; }
    // Nothing can ever arrive, so a caller must not wait for a reply.
    bool replyCanStillCome() const override { return false; }
    // Constantly busy, because no byte can be taken.
    bool busy() override { return true; }
    PortResult close() override { return {}; }

private:
    PortContext& m_context;
};

} // namespace

std::unique_ptr<Transport> MakeUsbPort(PortContext& context) {
    return std::make_unique<UsbPortRefused>(context);
}
