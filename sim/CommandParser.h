#pragma once

// Splits the byte stream the printer receives into commands and names each one in a transcript line.
//
// Transcript lines (numbers in decimal, "hex" is upper-case pairs without separators):
//   ID                         1D 49 01, printer ID request
//   BEGIN                      1D 7E 49, begin customization
//   SET <data>                 1D 7E 53 nL nH data, e.g. "SET 0005,0"
//   READ <data>                1D 7E 52 nL nH data, e.g. "READ 0016"
//   END                        1D 7E 4F, end customization
//   FSQ <n> <x>x<y> ...        1C 71 n and n images; one size per image in x and y units (8 dots), e.g. "FSQ 2 1x1
//   50x60" FSP <n> <m>                1C 70 n m GS(A <hex>                 1D 28 41 pL pH data, e.g. "GS(A 0102" CUT GS
//   V <m> [<n>]         1D 56 m, one more byte n when m is 65 or 66 CUT ESC d <n>              1B 64 n CUT ESC P <n> 1B
//   50 n DRAWER <m> <t1> <t2>       1B 70 m t1 t2 BUZZER ESC RS              1B 1E BEL | SUB | RS | LF        07 | 1A |
//   1E | 0A TEXT <hex>                 a run of bytes 20..FE; it ends at the next byte outside that range (or at exit)
//   UNKNOWN <xx>               one line per byte that starts no command
// In SET and READ data, bytes outside 21..7E are written as \xHH so a line never holds a stray blank.
// An empty field is left out together with its blank ("GS(A" for pL = pH = 0).
// FS q image data is counted, not kept, unless asked for: the largest images would otherwise be held for nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class CommandKind {
    PrinterId,
    BeginCustomization,
    SetItem,
    ReadItem,
    EndCustomization,
    DefineNvImages,
    PrintNvImage,
    GsParenA,
    CutGsV,
    CutEscD,
    CutEscP,
    Drawer,
    BuzzerEscRs,
    Bel,
    Sub,
    Rs,
    LineFeed,
    Text,
    Unknown,
};

struct Command {
    CommandKind kind = CommandKind::Unknown;
    std::vector<std::uint8_t> data; // Set/Read data, GS ( A data, the text run, the unknown byte, kept FS q data
    std::vector<int> args;          // parameter bytes; FS q: n, then x and y of each image
};

std::string transcriptLine(const Command& command);

class CommandParser {
public:
    // FS q image data goes into the command's data, all images one after the other.
    void keepNvImageData(bool keep) { m_keepNvData = keep; }
    // Appends to `out` every command these bytes complete; a command may be split anywhere across calls.
    void feed(const std::uint8_t* bytes, std::size_t count, std::vector<Command>& out);
    // The stream ends: a pending text run is complete. Returns what came of a command that did not (empty
    // when none was under way), for the transcript's closing "unfinished: ..." line; the parser starts afresh.
    std::string finish(std::vector<Command>& out);

private:
    enum class Stage { Start, Header, Payload, NvImageHeader, NvImageData };

    void feedByte(std::uint8_t byte, std::vector<Command>& out);
    void headerByte(std::uint8_t byte, std::vector<Command>& out);
    void startPayload(std::vector<Command>& out);
    void nextNvImage(std::vector<Command>& out);
    void complete(std::vector<Command>& out);
    void flushText(std::vector<Command>& out);
    std::string unfinished() const;

    Stage m_stage = Stage::Start;
    std::vector<std::uint8_t> m_header; // command bytes before the payload (or the current image's four size bytes)
    Command m_command;                  // the command being built
    std::uint64_t m_remaining = 0;      // payload bytes still to come
    int m_imagesLeft = 0;               // FS q images not yet received
    bool m_keepNvData = false;
    std::vector<std::uint8_t> m_text; // the current text run
};

} // namespace sim
