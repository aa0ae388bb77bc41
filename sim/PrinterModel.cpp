/*
 * Answers parsed printer commands from a table of item values. Values set between a begin and an
 * end command wait in m_pending and reach m_items only at the end, so a read in between still gets
 * the old value. The faults chosen in Behaviour change the reply bytes in handle() and
 * readReply(). pieces() then takes the same command with its reply and lays it out as timed
 * chunks, without changing the model's state.
 */
#include "PrinterModel.h"

#include <charconv>
#include <string>
#include <utility>

namespace sim {

namespace {

// The printer's factory settings (VR-K740). The printer keeps its own table rather than the tool's catalogue,
// so a wrong default on either side shows up when the two talk.
constexpr std::pair<int, long long> FactoryItems[] = {
    {5, 0},  {7, 0},  {8, 1},  {9, 0},  {10, 1}, {11, 0}, {13, 0}, {14, 1}, {15, 0}, {16, 0},
    {17, 1}, {18, 1}, {19, 0}, {20, 0}, {21, 1}, {22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0},
    {36, 1}, {37, 4}, {38, 0}, {39, 0}, {40, 0}, {41, 0}, {42, 1}, {43, 1},
};

// from_chars stops at the first character it can't use and still reports success, so the end check
// is what refuses "12x". A minus sign is accepted, a plus sign or leading space is not.
template <typename Number>
bool parseWhole(const char* first, const char* last, Number& value) {
    if (first == last)
        return false;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// An item code written as decimal digits only ("0016").
std::optional<int> parseCode(const char* first, const char* last) {
    for (const char* c = first; c != last; ++c) {
        // from_chars would take a leading minus, so "-5" has to be refused here.
        if (*c < '0' || *c > '9')
            return std::nullopt;
    }
    int code = 0;
    // Fails on an empty text, which passes the loop above, and on digits too large for an int.
    if (!parseWhole(first, last, code))
        return std::nullopt;
    return code;
}

} // namespace

PrinterModel::PrinterModel(Behaviour behaviour) : m_behaviour(std::move(behaviour)) {
    for (const auto& [code, value] : FactoryItems)
        m_items[code] = value;
}

std::vector<std::uint8_t> PrinterModel::handle(const Command& command) {
    std::vector<std::uint8_t> reply;
    switch (command.kind) {
    case CommandKind::PrinterId:
        reply.push_back(m_behaviour.idByte);
        if (m_behaviour.longIdReply)
            reply.push_back(0x00);
        break;
    case CommandKind::BeginCustomization:
        m_customizing = true;
        m_pending.clear();
        break;
    case CommandKind::SetItem:
        if (m_customizing)
            setFromData(command.data);
        break;
    case CommandKind::EndCustomization:
        // An end without a begin commits nothing. The codes were checked when they were stored, so
        // this adds no new item.
        if (m_customizing) {
            for (const auto& [code, value] : m_pending)
                m_items[code] = value;
        }
        m_pending.clear();
        m_customizing = false;
        break;
    case CommandKind::ReadItem:
        reply = readReply(command.data);
        break;
    default:
        break;
    }
    // Cleared only after the switch, so a silent printer still takes settings.
    if (m_behaviour.silent)
        reply.clear();
    return reply;
}

int PrinterModel::replyDelayMs(const Command& command) const {
    const std::optional<int> code = readCode(command);
    if (code && m_behaviour.lateCodes.contains(*code))
        return m_behaviour.lateCodes.at(*code);
    return m_behaviour.replyDelayMs;
}

std::vector<Piece> PrinterModel::pieces(const Command& command, const std::vector<std::uint8_t>& reply) const {
    // An empty reply still yields one piece, with no bytes but with its delay.
    std::vector<Piece> parts{{reply, replyDelayMs(command)}};
    const std::optional<int> code = readCode(command);
    if (!code || reply.empty())
        return parts;
    if (const auto split = m_behaviour.splitCodes.find(*code); split != m_behaviour.splitCodes.end()) {
        // The reply 5F 34 00 splits into 5F and 34 00. The second half is copied from the reply
        // itself, so shrinking the first piece loses nothing.
        const std::size_t half = reply.size() / 2;
        parts[0].bytes.resize(half);
        parts.push_back({{reply.begin() + std::ptrdiff_t(half), reply.end()}, split->second});
    }
    // The repeat is the whole reply, even when the first copy was split.
    if (const auto twice = m_behaviour.duplicateCodes.find(*code); twice != m_behaviour.duplicateCodes.end())
        parts.push_back({reply, twice->second});
    if (const auto stray = m_behaviour.strayCodes.find(*code); stray != m_behaviour.strayCodes.end())
        parts.push_back({{std::begin(StrayBlock), std::end(StrayBlock)}, stray->second, true});
    return parts;
}

std::optional<int> PrinterModel::readCode(const Command& command) {
    if (command.kind != CommandKind::ReadItem)
        return std::nullopt;
    const std::string text(command.data.begin(), command.data.end());
    return parseCode(text.data(), text.data() + text.size());
}

// Writes straight to m_items, with no begin command needed. A value for the same code still
// waiting in m_pending replaces it at the end command.
bool PrinterModel::setItem(int code, long long value) {
    const auto it = m_items.find(code);
    if (it == m_items.end())
        return false;
    it->second = value;
    return true;
}

std::optional<long long> PrinterModel::item(int code) const {
    const auto it = m_items.find(code);
    if (it == m_items.end())
        return std::nullopt;
    return it->second;
}

void PrinterModel::setFromData(const std::vector<std::uint8_t>& data) {
    // "CCCC,value": a malformed text or an unknown code changes nothing.
    const std::string text(data.begin(), data.end());
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return;
    const char* begin = text.data();
    const std::optional<int> code = parseCode(begin, begin + comma);
    long long value = 0;
    if (!code || !m_items.contains(*code) || !parseWhole(begin + comma + 1, begin + text.size(), value))
        return;
    m_pending[*code] = value;
}

std::vector<std::uint8_t> PrinterModel::readReply(const std::vector<std::uint8_t>& data) const {
    const std::string text(data.begin(), data.end());
    const std::optional<int> code = parseCode(text.data(), text.data() + text.size());
    if (!code || !m_items.contains(*code) || m_behaviour.silentCodes.contains(*code))
        return {};
    if (m_behaviour.badReplyCodes.contains(*code))
        return {0x5F, 0x00};
    if (m_behaviour.nondigitReplyCodes.contains(*code))
        return {0x5F, 0x2D, 0x31, 0x00};
    std::vector<std::uint8_t> reply{0x5F};
    // The extra digits go in front, so the real value still ends the number.
    if (m_behaviour.floodReplyCodes.contains(*code))
        reply.insert(reply.end(), FloodDigits, std::uint8_t('1'));
    // Item 37 at its factory value 4 gives 5F 34 00.
    for (char digit : std::to_string(m_items.at(*code)))
        reply.push_back(static_cast<std::uint8_t>(digit));
    reply.push_back(0x00);
    return reply;
}

} // namespace sim
