#pragma once

#include "CommandParser.h"
#include "ParallelPeripheral.h"
#include "PrinterModel.h"
#include "link/IFCommon.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace sim {

// A VR-K740 on the far end of a parallel port: the IEEE 1284 peripheral takes the bytes the host strobes in,
// the command parser splits them into commands, the printer model answers them, and its answers wait in the
// peripheral's reply queue for the next nibble-mode transfer. Every command becomes a transcript line in the
// serial simulator's format ("ID", "BEGIN", "SET 0005,0", "READ 0016", "END", ...).
class ParallelPrinter {
public:
    explicit ParallelPrinter(Behaviour behaviour = {});
    ParallelPrinter(const ParallelPrinter&) = delete;
    ParallelPrinter& operator=(const ParallelPrinter&) = delete;

    // For IFCommon::setRegisterIoFactory: whichever LPT port the host selects reaches this printer.
    // The printer must outlive every register interface the factory makes.
    IFCommon::RegisterIoFactory registerIoFactory();
    // The printer seen at the registers of LPT<lptPort> (any other number: LPT1's).
    std::unique_ptr<RegisterIo> connection(int lptPort);

    PrinterModel& model() { return m_model; }
    // For misbehaviour on the lines (setIgnoreNegotiation, setStall, setStayBusy) and the register record.
    // It answers at 0x378..0x37A whichever port the host uses.
    ParallelPeripheral& peripheral() { return m_peripheral; }

    // Once this many bytes have come, Busy is held for the given time, so the host's next byte waits.
    void setBusyAfter(std::uint64_t bytes, int milliseconds);

    const QStringList& transcript() const { return m_transcript; }
    // Called with each transcript line as its command completes.
    void setTranscriptHandler(std::function<void(const QString&)> handler) { m_lineHandler = std::move(handler); }
    // The byte stream ends: an open text run becomes its line, a command cut off on the way an "unfinished: ..." line.
    void finish();
    std::uint64_t bytesReceived() const { return m_bytes; }

private:
    class Connection;

    void take(quint8 byte);
    void record(const std::vector<Command>& commands);
    void endBusySpellWhenDue();

    ParallelPeripheral m_peripheral;
    CommandParser m_parser;
    PrinterModel m_model;
    QStringList m_transcript;
    std::function<void(const QString&)> m_lineHandler;
    std::uint64_t m_bytes = 0;

    std::optional<std::uint64_t> m_busyAfter;
    int m_busyMs = 0;
    bool m_busySpell = false;
    QElapsedTimer m_busyClock;
};

} // namespace sim
