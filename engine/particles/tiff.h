// tiff.h - the TIFF pictures that particle design tools embed in their plists.
//
// decodeTiff() reads the first picture of a baseline TIFF file from memory: 8 bits
// per sample, grey, grey + alpha, RGB or RGBA in one plane, stored in strips that
// are uncompressed, PackBits, LZW or Deflate, with or without the horizontal
// predictor, in either byte order. The result is RGBA8888, top row first; when the
// file's alpha is "associated" the colours are already premultiplied and
// `premultiplied` says so. Tiled, palette, 16-bit and other variants are refused
// with a reason. Sides are limited to `maxSide`; every offset and length in the file
// is checked against its size, so damaged input cannot read out of bounds.
// Depends on: zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kite {

struct TiffImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    bool premultiplied = false;
};

// True when the bytes start like a TIFF file (either byte order).
bool looksLikeTiff(const void* data, size_t size);

// On failure returns false and sets `error` to the reason.
bool decodeTiff(const void* data, size_t size, int maxSide, TiffImage& out, std::string& error);

}  // namespace kite
