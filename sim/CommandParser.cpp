/*
 * Turns a raw byte stream into commands with a state machine and renders a command as one line of
 * text. feed passes bytes to feedByte, which gathers text at the start stage and sends other bytes
 * to headerByte, where they are matched against the Patterns table. A full match goes to
 * startPayload, which either ends the command or sets the count of bytes still to come. Finished
 * commands leave through complete, which resets the shared stage, header and count, so a command
 * may span several feed calls. Without a closing call of finish, a trailing text run stays
 * unreported.
 */
#include "CommandParser.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

// Lies outside 0 to 255, so it can never equal a received byte.
constexpr int Any = -1;

// The fixed part of each command: its leading bytes, Any for a parameter byte.
struct Pattern {
    // Shorter patterns are filled up with zeros, so only the first `length` entries may be
    // compared.
    std::array<int, 5> bytes;
    std::size_t length;
    CommandKind kind;
};

// A longer pattern that begins with a whole shorter one has to end in parameter bytes: headerByte
// passes over the shorter match while the longer is open and does not come back to it.
constexpr Pattern Patterns[] = {
    {{0x1D, 0x49, 0x01}, 3, CommandKind::PrinterId},
    {{0x1D, 0x7E, 0x49}, 3, CommandKind::BeginCustomization},
    {{0x1D, 0x7E, 0x53, Any, Any}, 5, CommandKind::SetItem},
    {{0x1D, 0x7E, 0x52, Any, Any}, 5, CommandKind::ReadItem},
    {{0x1D, 0x7E, 0x4F}, 3, CommandKind::EndCustomization},
    {{0x1C, 0x71, Any}, 3, CommandKind::DefineNvImages},
    {{0x1C, 0x70, Any, Any}, 4, CommandKind::PrintNvImage},
    {{0x1D, 0x28, 0x41, Any, Any}, 5, CommandKind::GsParenA},
    // GS V 65 and 66 take a feed amount; the longer form wins while it is still possible.
    {{0x1D, 0x56, 0x41, Any}, 4, CommandKind::CutGsV},
    {{0x1D, 0x56, 0x42, Any}, 4, CommandKind::CutGsV},
    {{0x1D, 0x56, Any}, 3, CommandKind::CutGsV},
    {{0x1B, 0x64, Any}, 3, CommandKind::CutEscD},
    {{0x1B, 0x50, Any}, 3, CommandKind::CutEscP},
    {{0x1B, 0x70, Any, Any, Any}, 5, CommandKind::Drawer},
    {{0x1B, 0x1E}, 2, CommandKind::BuzzerEscRs},
    {{0x07}, 1, CommandKind::Bel},
    {{0x1A}, 1, CommandKind::Sub},
    {{0x1E}, 1, CommandKind::Rs},
    {{0x0A}, 1, CommandKind::LineFeed},
};

// Control bytes and FF fall outside the run. FF starts no pattern either, so it ends up as an
// unknown byte.
bool isText(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0xFE;
}

// True while the header is the beginning or the whole of the pattern. 1D 56 fits all three GS V
// patterns, 1D 56 41 07 only the first of them.
bool consistent(const Pattern& pattern, const std::vector<std::uint8_t>& header) {
    if (header.size() > pattern.length)
        return false;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (pattern.bytes[i] != Any && pattern.bytes[i] != header[i])
            return false;
    }
    return true;
}

const char HexDigits[] = "0123456789ABCDEF";

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 0x0F];
    }
    return text;
}

// The blank is escaped too, as \x20, because blanks separate the fields of a line.
std::string printable(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (byte > 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += HexDigits[byte >> 4];
            text += HexDigits[byte & 0x0F];
        }
    }
    return text;
}

std::string join(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (field.empty())
            continue;
        if (!line.empty())
            line += ' ';
        line += field;
    }
    return line;
}

std::string numbers(const std::vector<int>& args, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(args[i]);
    }
    return text;
}

} // namespace

std::string transcriptLine(const Command& command) {
    const std::vector<int>& args = command.args;
    switch (command.kind) {
    case CommandKind::PrinterId:
        return "ID";
    case CommandKind::BeginCustomization:
        return "BEGIN";
    case CommandKind::SetItem:
        return join({"SET", printable(command.data)});
    case CommandKind::ReadItem:
        return join({"READ", printable(command.data)});
    case CommandKind::EndCustomization:
        return "END";
    case CommandKind::DefineNvImages: {
        std::string line = "FSQ " + std::to_string(args.at(0));
        // The sizes come in pairs after the count. A command still under way shows just the sizes
        // received so far: args 2, 1, 1 give "FSQ 2 1x1".
        for (std::size_t i = 1; i + 1 < args.size(); i += 2)
            line += ' ' + std::to_string(args[i]) + 'x' + std::to_string(args[i + 1]);
        return line;
    }
    case CommandKind::PrintNvImage:
        return join({"FSP", numbers(args)});
    case CommandKind::GsParenA:
        return join({"GS(A", hex(command.data)});
    case CommandKind::CutGsV:
        return join({"CUT GS V", numbers(args)});
    case CommandKind::CutEscD:
        return join({"CUT ESC d", numbers(args)});
    case CommandKind::CutEscP:
        return join({"CUT ESC P", numbers(args)});
    case CommandKind::Drawer:
        return join({"DRAWER", numbers(args)});
    case CommandKind::BuzzerEscRs:
        return "BUZZER ESC RS";
    case CommandKind::Bel:
        return "BEL";
    case CommandKind::Sub:
        return "SUB";
    case CommandKind::Rs:
        return "RS";
    case CommandKind::LineFeed:
        return "LF";
    case CommandKind::Text:
        return join({"TEXT", hex(command.data)});
    case CommandKind::Unknown:
        return join({"UNKNOWN", hex(command.data)});
    }
    return {};
}

void CommandParser::feed(const std::uint8_t* bytes, std::size_t count, std::vector<Command>& out) {
    std::size_t i = 0;
    while (i < count) {
        // m_remaining is above zero whenever this stage is entered, since images without data are
        // passed over in feedByte. Each turn of the loop therefore consumes at least one byte.
        if (m_stage == Stage::NvImageData) {
            // Image data can be large and means nothing to the parser: skip it in one step.
            const std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(m_remaining, count - i));
            if (m_keepNvData)
                m_command.data.insert(m_command.data.end(), bytes + i, bytes + i + skip);
            m_remaining -= skip;
            i += skip;
            if (m_remaining == 0)
                nextNvImage(out);
            continue;
        }
        feedByte(bytes[i++], out);
    }
}

std::string CommandParser::finish(std::vector<Command>& out) {
    // Text can be pending only at this stage, because feedByte flushes it before a header begins.
    if (m_stage == Stage::Start)
        flushText(out);
    // Has to be read before the resets below wipe the state it describes. The choice to keep image
    // data is not reset.
    const std::string pending = unfinished();
    m_text.clear();
    m_header.clear();
    m_command = {};
    m_remaining = 0;
    m_imagesLeft = 0;
    m_stage = Stage::Start;
    return pending;
}

// The command as far as it came: its leading bytes while they name no command yet, else its transcript
// line so far and how much of it is missing.
std::string CommandParser::unfinished() const {
    switch (m_stage) {
    case Stage::Start:
        return {};
    case Stage::Header:
        return hex(m_header);
    case Stage::Payload: {
        // The total is not stored but rebuilt from both parts: two bytes received and four to come
        // read "2 of 6 data bytes".
        const std::size_t got = m_command.data.size();
        return transcriptLine(m_command) + " (" + std::to_string(got) + " of " + std::to_string(got + m_remaining) +
               " data bytes)";
    }
    case Stage::NvImageHeader:
    case Stage::NvImageData: {
        const int count = m_command.args.at(0);
        // m_imagesLeft still includes the current image, so with three announced and two left this
        // is image 2.
        const int image = count - m_imagesLeft + 1;
        const std::string missing = m_stage == Stage::NvImageHeader
                                        ? std::to_string(4 - m_header.size()) + " size bytes"
                                        : std::to_string(m_remaining) + " data bytes";
        return transcriptLine(m_command) + " (image " + std::to_string(image) + " of " + std::to_string(count) + ": " +
               missing + " missing)";
    }
    }
    return {};
}

void CommandParser::feedByte(std::uint8_t byte, std::vector<Command>& out) {
    switch (m_stage) {
    case Stage::Start:
        if (isText(byte)) {
            m_text.push_back(byte);
            return;
        }
        // The text run goes out before the new command starts, which keeps `out` in the order of
        // the stream.
        flushText(out);
        m_header.clear();
        m_command = {};
        m_stage = Stage::Header;
        headerByte(byte, out);
        return;
    case Stage::Header:
        headerByte(byte, out);
        return;
    case Stage::Payload:
        m_command.data.push_back(byte);
        if (--m_remaining == 0)
            complete(out);
        return;
    case Stage::NvImageHeader:
        m_header.push_back(byte);
        // Both sizes come low byte first. The bytes 32 00 3C 00 give x = 50 and y = 60, so 50 * 60
        // * 8 = 24000 data bytes follow.
        if (m_header.size() == 4) {
            const int x = m_header[0] + m_header[1] * 256;
            const int y = m_header[2] + m_header[3] * 256;
            m_command.args.push_back(x);
            m_command.args.push_back(y);
            // Widened before multiplying, as two sizes of 65535 times 8 do not fit in 32 bits.
            m_remaining = static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y) * 8;
            if (m_remaining == 0)
                nextNvImage(out);
            else
                m_stage = Stage::NvImageData;
        }
        return;
    case Stage::NvImageData:
        if (--m_remaining == 0)
            nextNvImage(out);
        return;
    }
}

// Adds one byte and compares the whole header with every pattern again. The outcome is to wait for
// more, to start the payload, or to give up the first byte and replay the others.
void CommandParser::headerByte(std::uint8_t byte, std::vector<Command>& out) {
    m_header.push_back(byte);
    const Pattern* matched = nullptr;
    bool longerPossible = false;
    for (const Pattern& pattern : Patterns) {
        if (!consistent(pattern, m_header))
            continue;
        if (pattern.length > m_header.size())
            longerPossible = true;
        else if (!matched)
            matched = &pattern;
    }
    // Waits even if a shorter pattern is already complete. After 1D 56 41 the three-byte cut
    // matches, but the four-byte form still needs its feed amount.
    if (longerPossible)
        return;
    if (matched) {
        m_command.kind = matched->kind;
        startPayload(out);
        return;
    }
    // No command starts with these bytes: the first one is unknown, the rest may still start something.
    const std::vector<std::uint8_t> rest(m_header.begin() + 1, m_header.end());
    // For 1D 49 02 this reports 1D as unknown; the replay then takes 49 as text and 02 as another
    // unknown byte.
    out.push_back(Command{CommandKind::Unknown, {m_header.front()}, {}});
    m_header.clear();
    m_command = {};
    m_stage = Stage::Start;
    // Replays from a copy, since feedByte clears and refills m_header. The copy is one byte
    // shorter than the header it came from, so the recursion ends.
    for (std::uint8_t next : rest)
        feedByte(next, out);
}

void CommandParser::startPayload(std::vector<Command>& out) {
    const std::vector<std::uint8_t>& h = m_header;
    switch (m_command.kind) {
    case CommandKind::SetItem:
    case CommandKind::ReadItem:
    case CommandKind::GsParenA:
        // The length is two bytes, low byte first: 06 00 announces six data bytes, and the largest
        // is 65535. A length of zero completes at once, because the payload stage counts down
        // before it tests for zero.
        m_remaining = h[3] + h[4] * 256u;
        if (m_remaining == 0) {
            complete(out);
        } else {
            m_command.data.reserve(static_cast<std::size_t>(m_remaining));
            m_stage = Stage::Payload;
        }
        return;
    case CommandKind::DefineNvImages:
        m_imagesLeft = h[2];
        m_command.args.push_back(h[2]);
        if (m_imagesLeft == 0) {
            complete(out);
        } else {
            // From here m_header collects the four size bytes of an image. `h` refers to the same
            // vector, so the image count has to be read before this.
            m_header.clear();
            m_stage = Stage::NvImageHeader;
        }
        return;
    case CommandKind::PrintNvImage:
    case CommandKind::CutGsV:
    case CommandKind::CutEscD:
    case CommandKind::CutEscP:
    case CommandKind::Drawer:
        // The parameter bytes follow the two-byte command name.
        m_command.args.assign(h.begin() + 2, h.end());
        complete(out);
        return;
    default:
        complete(out);
        return;
    }
}

// Called once per image, when its last data byte has arrived or when its size is zero. The command
// completes with the last image, not before.
void CommandParser::nextNvImage(std::vector<Command>& out) {
    if (--m_imagesLeft == 0) {
        complete(out);
        return;
    }
    m_header.clear();
    m_stage = Stage::NvImageHeader;
}

void CommandParser::complete(std::vector<Command>& out) {
    out.push_back(std::move(m_command));
    // A moved-from command has no defined content, so it is replaced before the next one is built
    // in it.
    m_command = {};
    m_header.clear();
    m_remaining = 0;
    m_stage = Stage::Start;
}

void CommandParser::flushText(std::vector<Command>& out) {
    if (m_text.empty())
        return;
    out.push_back(Command{CommandKind::Text, std::move(m_text), {}});
    m_text.clear();
}

} // namespace sim
