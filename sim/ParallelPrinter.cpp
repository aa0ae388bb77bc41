#include "ParallelPrinter.h"

#include "base/InterfaceSettings.h"

namespace sim {

namespace {
constexpr quint16 PeripheralBase = 0x378;
} // namespace

// Moves the host's register addresses onto the peripheral's, and lets a busy spell end on time: the host
// only ever learns of it through a status read, so that is where its end is looked at.
class ParallelPrinter::Connection : public RegisterIo {
public:
    Connection(ParallelPrinter& printer, quint16 hostBase) : m_printer(printer), m_hostBase(hostBase) {}

    bool available() override { return m_printer.m_peripheral.available(); }
    quint8 read(quint16 address) override {
        m_printer.endBusySpellWhenDue();
        return m_printer.m_peripheral.read(rebased(address));
    }
    void write(quint16 address, quint8 value) override { m_printer.m_peripheral.write(rebased(address), value); }
    void release() override { m_printer.m_peripheral.release(); }

private:
    quint16 rebased(quint16 address) const { return quint16(address - m_hostBase + PeripheralBase); }

    ParallelPrinter& m_printer;
    quint16 m_hostBase;
};

ParallelPrinter::ParallelPrinter(Behaviour behaviour) : m_peripheral(PeripheralBase), m_model(std::move(behaviour)) {
    m_peripheral.setByteHandler([this](quint8 byte) { take(byte); });
}

IFCommon::RegisterIoFactory ParallelPrinter::registerIoFactory() {
    return [this](int lptPort) { return connection(lptPort); };
}

std::unique_ptr<RegisterIo> ParallelPrinter::connection(int lptPort) {
    // The transport starts from LPT1's address and moves to the port's own only for LPT1..LPT3.
    return std::make_unique<Connection>(*this, LptBaseAddressOf(lptPort, PeripheralBase));
}

void ParallelPrinter::setBusyAfter(std::uint64_t bytes, int milliseconds) {
    m_busyAfter = bytes;
    m_busyMs = milliseconds;
}

void ParallelPrinter::finish() {
    std::vector<Command> commands;
    const std::string unfinished = m_parser.finish(commands);
    record(commands);
    if (!unfinished.empty()) {
        const QString line = QStringLiteral("unfinished: ") + QString::fromStdString(unfinished);
        m_transcript.append(line);
        if (m_lineHandler)
            m_lineHandler(line);
    }
}

void ParallelPrinter::take(quint8 byte) {
    ++m_bytes;
    std::vector<Command> commands;
    m_parser.feed(&byte, 1, commands);
    record(commands);
    if (m_busyAfter && m_bytes >= *m_busyAfter) {
        m_busyAfter.reset();
        m_busySpell = true;
        m_busyClock.start();
        m_peripheral.setStayBusy(true);
    }
}

void ParallelPrinter::record(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        const QString line = QString::fromStdString(transcriptLine(command));
        m_transcript.append(line);
        if (m_lineHandler)
            m_lineHandler(line);
        // The answer waits for the host's next reverse transfer, behind any answer not yet fetched.
        const std::vector<std::uint8_t> reply = m_model.handle(command);
        if (!reply.empty())
            m_peripheral.queueReply(QByteArray(reinterpret_cast<const char*>(reply.data()), qsizetype(reply.size())));
    }
}

void ParallelPrinter::endBusySpellWhenDue() {
    if (m_busySpell && m_busyClock.elapsed() >= m_busyMs) {
        m_busySpell = false;
        m_peripheral.setStayBusy(false);
    }
}

} // namespace sim
