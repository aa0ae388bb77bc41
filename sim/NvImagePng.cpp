/*
 * Cuts the data of an FS q command into its images and writes an image as a PNG file without an
 * image or compression library. writePng turns the column-wise dots into rows, wraps them in a
 * zlib stream of stored blocks, and builds the file from chunks that each carry a checksum. The
 * file is complete in memory before anything is written to disk.
 */
#include "NvImagePng.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

// The CRC that PNG asks for, taken a byte at a time from a table built on the first call. Because
// the value is inverted on entry and on return, an earlier result can be passed as `crc` to
// continue over more bytes.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t count, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Highest byte first, the order PNG uses for its numbers and zlib for its checksum.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    // The checksum covers the type and the body but not the length before them. `type` needs four
    // characters. IEND with its empty body ends in AE 42 60 82.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) blocks: small images need no compression.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        // A stored block holds its length in 16 bits, so 65535 is the most it can take: 70000
        // bytes become blocks of 65535 and 4465. Empty input still gets one final block, as the
        // loop tests at its end.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length is repeated with its bits inverted, as the format demands; both copies go low
        // byte first.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The Adler-32 checksum of the uncompressed bytes. Both sums stay below 65521 and so fit in 16
    // bits each.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<NvImage> splitNvImages(const std::vector<int>& args, const std::vector<std::uint8_t>& data) {
    std::vector<NvImage> images;
    std::size_t at = 0;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        NvImage image{args[i], args[i + 1], {}};
        const std::size_t size = static_cast<std::size_t>(image.xb) * static_cast<std::size_t>(image.yb) * 8;
        // Stops at the first image whose data is not all there. Args 2, 1, 1, 50, 60 need 8 +
        // 24000 bytes; with fewer than 24008 only the first image is returned.
        if (at + size > data.size())
            break;
        image.data.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                          data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        images.push_back(std::move(image));
    }
    return images;
}

// image.data has to hold xb * yb * 8 bytes, because the loops index it without a check.
std::string writePng(const NvImage& image, const std::string& path) {
    const int width = image.xb * 8;
    const int height = image.yb * 8;
    const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (std::size_t byteIndex = 0; byteIndex < rowBytes; ++byteIndex) {
            std::uint8_t packed = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const std::size_t x = byteIndex * 8 + static_cast<std::size_t>(bit);
                // Columns lie one after the other, yb bytes each. With yb = 2, the dot at x = 10,
                // y = 13 is in byte 10 * 2 + 1 = 21, at bit 7 - 5 = 2.
                const std::uint8_t column =
                    image.data[x * static_cast<std::size_t>(image.yb) + static_cast<std::size_t>(y / 8)];
                const bool black = (column >> (7 - y % 8)) & 1;
                if (!black) // greyscale: 1 is white
                    packed |= static_cast<std::uint8_t>(0x80 >> bit);
            }
            raw.push_back(packed);
        }
    }
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {1, 0, 0, 0, 0}); // depth 1, greyscale, deflate, adaptive filter, no interlace
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    // Written beside the target and renamed over it only when complete, so a failed write (a full
    // disk, a size limit) leaves the picture of the last run whole.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return std::strerror(errno);
    // Flushing here brings out errors of buffered data while errno still belongs to them; fclose
    // may overwrite it, so it is saved first.
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        const int error = written ? errno : writeError;
        std::remove(temporary.c_str());
        return std::strerror(error);
    }
    // Both names are in the same folder, so the rename replaces the target in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return std::strerror(error);
    }
    return {};
}

} // namespace sim
