#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// One NV bit image as the printer stores it: xb × 8 columns from the left, each yb bytes from the top,
// the topmost dot in bit 7, 1 for a black dot.
struct NvImage {
    int xb = 0;
    int yb = 0;
    std::vector<std::uint8_t> data;
};

// The images of one FS q command (its data bytes as the parser kept them).
std::vector<NvImage> splitNvImages(const std::vector<int>& args, const std::vector<std::uint8_t>& data);

// A one-bit greyscale PNG, black dots on white, written whole or not at all; the system's reason
// when the file could not be written, else empty.
std::string writePng(const NvImage& image, const std::string& path);

} // namespace sim
