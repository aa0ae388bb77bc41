#pragma once

#include "CommandParser.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace sim {

// Ways a real printer misbehaves; the default is a well-behaved VR-K740.
struct Behaviour {
    std::uint8_t idByte = 0x59;
    bool silent = false;               // never answers anything
    bool longIdReply = false;          // one byte 00 after the ID byte
    std::set<int> badReplyCodes;       // Read item answered 5F 00: no digits
    std::set<int> nondigitReplyCodes;  // Read item answered 5F 2D 31 00: framed, with a non-digit
    std::set<int> floodReplyCodes;     // Read item answered 5F, FloodDigits digits 1, 00: longer than any item's
    int replyDelayMs = 0;              // every reply leaves this late (a slow link or a busy printer)
    std::map<int, int> lateCodes;      // Read item of these codes answered this many ms late instead
    std::set<int> silentCodes;         // Read item of these codes never answered (a firmware that ignores them)
    std::map<int, int> splitCodes;     // Read item of these codes answered in two parts, this many ms apart
    std::map<int, int> duplicateCodes; // Read item of these codes answered twice, this many ms apart
    std::map<int, int> strayCodes;     // an unsolicited block StrayBlock this many ms after the reply to these codes
};

// What a printer sends of itself now and then (a status block); it looks like a reply of the value 1.
inline constexpr std::uint8_t StrayBlock[] = {0x5F, 0x31, 0x00};

// One part of what the printer sends for a command: a reply, a part of one, or an unsolicited block.
struct Piece {
    std::vector<std::uint8_t> bytes;
    int gapMs;                // after the part before it; the first part: after the command
    bool unsolicited = false; // leaves at its time, not in turn with the replies
};

constexpr std::size_t FloodDigits = 4096;

// The printer's customization memory and its answers.
// Set item takes effect only at End customization, so a run that stops before End leaves the memory as it was,
// and a new Begin drops what an unfinished run had set. Set item outside Begin/End is ignored. Read item is
// answered at any time, from the memory (not from sets still waiting for End).
class PrinterModel {
public:
    explicit PrinterModel(Behaviour behaviour);

    // The reply to one command; empty when the printer stays quiet.
    std::vector<std::uint8_t> handle(const Command& command);
    // How long after the command its reply leaves.
    int replyDelayMs(const Command& command) const;
    // The reply to the command as it leaves: whole after replyDelayMs, or split, repeated, or followed by an
    // unsolicited block as the behaviour says.
    std::vector<Piece> pieces(const Command& command, const std::vector<std::uint8_t>& reply) const;

    // Writes the memory directly (start values); false for a code the printer does not have.
    bool setItem(int code, long long value);
    std::optional<long long> item(int code) const;

private:
    // The item code a Read item asks for.
    static std::optional<int> readCode(const Command& command);
    void setFromData(const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> readReply(const std::vector<std::uint8_t>& data) const;

    Behaviour m_behaviour;
    std::map<int, long long> m_items;
    std::map<int, long long> m_pending;
    bool m_customizing = false;
};

} // namespace sim
