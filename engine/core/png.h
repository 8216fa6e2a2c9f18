// png.h - PNG files to and from RGBA8888 pixel buffers, through libspng.
//
// readPng/decodePng accept every PNG colour type and bit depth (palette, grey,
// grey + alpha, RGB, RGBA, 16-bit, tRNS) and return straight (not premultiplied)
// RGBA8888, top row first. writePng encodes RGBA8888 and writes the file atomically
// (core/files.h), so a reader never sees half a picture. Pictures larger than
// kMaxPngSide on a side, or whose header promises more pixels than the file's bytes
// can hold, are refused rather than allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kite {

constexpr uint32_t kMaxPngSide = 16384;

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// On failure `error` (when given) says why, without the file name.
bool decodePng(const void* data, size_t size, PngImage& out, std::string* error = nullptr);
bool readPng(const std::string& path, PngImage& out, std::string* error = nullptr);

// stride: bytes from one row to the next (0 means width * 4).
bool encodePng(int width, int height, const uint8_t* rgba, size_t stride, std::vector<uint8_t>& out,
               std::string* error = nullptr);
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba,
              size_t stride = 0, std::string* error = nullptr);

}  // namespace kite
