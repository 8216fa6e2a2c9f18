// tiff.cpp - baseline TIFF strips to RGBA8888 (see tiff.h).
#include "particles/tiff.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace kite {
namespace {

// Tags read from the picture's directory.
enum Tag : uint16_t {
    kWidth = 256, kHeight = 257, kBitsPerSample = 258, kCompression = 259, kPhotometric = 262,
    kStripOffsets = 273, kSamplesPerPixel = 277, kRowsPerStrip = 278, kStripByteCounts = 279,
    kPlanarConfig = 284, kPredictor = 317, kTileWidth = 322, kExtraSamples = 338, kSampleFormat = 339,
};

// Both Deflate numbers lead to the same decoder, through the default case in decodeTiff.
enum Compression : uint32_t { kNone = 1, kLzw = 5, kDeflate = 8, kDeflateOld = 32946, kPackBits = 32773 };

// At 12 bytes an entry, this bounds the directory walk to 48 KiB.
constexpr size_t kMaxDirectoryEntries = 4096;

// A view of the file in its own byte order; it does not own the data. u16, u32 and at do no
// checking, so a caller must have has() confirm the range first.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size, bool bigEndian) : data_(data), size_(size), big_(bigEndian) {}
    // Subtracts instead of adding, because at + n could wrap around for a huge length and then
    // appear to fit.
    bool has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }
    uint16_t u16(size_t at) const {
        const uint8_t* p = data_ + at;
        return big_ ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
    }
    uint32_t u32(size_t at) const {
        const uint8_t* p = data_ + at;
        return big_ ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                    : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    }
    const uint8_t* at(size_t pos) const { return data_ + pos; }
    size_t size() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
    bool big_;
};

struct Entry {
    uint16_t type = 0;
    uint32_t count = 0;
    size_t valueAt = 0;  // where the values are: inside the entry or at its offset
};

// The values of an entry of unsigned integers (BYTE, SHORT or LONG), at most `limit`.
bool readValues(const Bytes& b, const Entry& e, size_t limit, std::vector<uint32_t>& out) {
    // Any other field type gets width 0 and is refused on the next line. A count of 0 is refused
    // as well, so callers may read out[0] after success.
    const size_t width = e.type == 1 ? 1 : e.type == 3 ? 2 : e.type == 4 ? 4 : 0;
    if (width == 0 || e.count == 0 || e.count > limit || !b.has(e.valueAt, width * e.count)) return false;
    out.resize(e.count);
    for (size_t i = 0; i < e.count; ++i) {
        const size_t at = e.valueAt + i * width;
        out[i] = width == 1 ? *b.at(at) : width == 2 ? b.u16(at) : b.u32(at);
    }
    return true;
}

// The TIFF flavour of LZW: codes most significant bit first, 9 to 12 bits, the
// width growing one code early.
bool unLzw(const uint8_t* in, size_t size, std::vector<uint8_t>& out, size_t want) {
    // One table string, stored as a link to the string it extends plus its last byte. Its length
    // and first byte are kept so that emit can size the output and new entries can be built
    // without walking the chain.
    struct Code {
        uint16_t prefix;
        uint16_t length;
        uint8_t last, first;
    };
    std::vector<Code> table(4096);
    // The first 256 codes are the single bytes. 256 and 257 are control codes handled before any
    // lookup, so new strings start at 258.
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = {0, 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    int next = 258, bits = 9, old = -1;
    size_t bitPos = 0;
    out.clear();
    out.reserve(want);
    // Following prefix links yields a string from its end, so the space is made first and filled
    // backwards.
    auto emit = [&](int code) {
        const Code& c = table[static_cast<size_t>(code)];
        const size_t start = out.size();
        out.resize(start + c.length);
        for (int k = code, i = c.length - 1; i >= 0; k = table[static_cast<size_t>(k)].prefix, --i)
            out[start + static_cast<size_t>(i)] = table[static_cast<size_t>(k)].last;
    };
    // The second test keeps the bit reads inside the input. Data that ends early leaves out short
    // while the result is still true; decodeTiff compares the size afterwards.
    while (out.size() < want && bitPos + static_cast<size_t>(bits) <= size * 8) {
        int code = 0;
        for (int i = 0; i < bits; ++i, ++bitPos)
            code = code << 1 | ((in[bitPos >> 3] >> (7 - (bitPos & 7))) & 1);
        // The clear code restarts the table and the width. Old entries need no wiping, because
        // codes at or above next are refused until they are defined again.
        if (code == 256) {
            next = 258, bits = 9, old = -1;
            continue;
        }
        if (code == 257) break;
        // The first code after the start or a clear has no predecessor to extend, so it must be a
        // plain byte and adds no entry.
        if (old < 0) {
            if (code > 255) return false;
            emit(code);
            old = code;
            continue;
        }
        // A code may be equal to next, meaning the entry about to be added, but never beyond it.
        if (code > next || (code == next && next >= 4096)) return false;
        if (next < 4096) {
            const Code& prev = table[static_cast<size_t>(old)];
            // When the code is the entry being defined, its string is the previous one plus that
            // string's own first byte. Codes 65, 258 show it: 258 becomes "AA" just before it is
            // emitted, and the output is "AAA".
            const uint8_t first = code < next ? table[static_cast<size_t>(code)].first : prev.first;
            table[static_cast<size_t>(next)] = {static_cast<uint16_t>(old), static_cast<uint16_t>(prev.length + 1),
                                                first, prev.first};
            ++next;
        }
        emit(code);
        old = code;
        // Widens to 10 bits as soon as next reaches 511, not 512, and likewise at 1023 and 2047. A
        // full table stays at 12 bits until a clear code.
        if (next >= (1 << bits) - 1 && bits < 12) ++bits;
    }
    if (out.size() > want) out.resize(want);
    return true;
}

// Each header byte n is signed: 0 to 127 copies the next n + 1 bytes, and -1 to -127 repeats the
// next byte 1 - n times, so 0xFE (-2) gives three copies. -128 does nothing. Input that stops
// early gives a short result, which decodeTiff refuses.
bool unPackBits(const uint8_t* in, size_t size, std::vector<uint8_t>& out, size_t want) {
    out.clear();
    out.reserve(want);
    for (size_t i = 0; i < size && out.size() < want;) {
        const int n = static_cast<int8_t>(in[i++]);
        if (n >= 0) {
            // Clipped to the bytes that remain, so a run longer than the input cannot read past
            // its end.
            const size_t run = std::min<size_t>(static_cast<size_t>(n) + 1, size - i);
            out.insert(out.end(), in + i, in + i + run);
            i += run;
        } else if (n != -128 && i < size) {
            out.insert(out.end(), static_cast<size_t>(1 - n), in[i++]);
        }
    }
    if (out.size() > want) out.resize(want);
    return true;
}

bool unDeflate(const uint8_t* in, size_t size, std::vector<uint8_t>& out, size_t want) {
    out.assign(want, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(std::min<size_t>(size, 0xffffffffu));
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(want);
    // The output buffer already has its final size, so one call is enough. With want at 0 there is
    // no buffer to pass, and inflate is skipped.
    const int rc = want ? inflate(&zs, Z_FINISH) : Z_STREAM_END;
    out.resize(want - zs.avail_out);
    inflateEnd(&zs);
    // Z_BUF_ERROR covers both a full buffer with data left over and input that ran out. The first
    // is fine; the second shows as a short out, which the caller checks.
    return rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR;
}

// What readLayout learned from the directory. The defaults stand for entries the file leaves out:
// one sample per pixel, no compression, and 0 rows per strip, later taken as a single strip.
// offsets and counts run in parallel, one element per strip.
struct Layout {
    uint32_t width = 0, height = 0;
    uint32_t samples = 1;       // per pixel
    uint32_t colours = 1;       // 1 grey, 3 RGB
    int alpha = -1;             // sample index of alpha, -1 = none
    bool whiteIsZero = false;
    bool associated = false;    // alpha already multiplied in
    uint32_t compression = kNone;
    bool predictor = false;
    uint32_t rowsPerStrip = 0;
    std::vector<uint32_t> offsets, counts;
};

bool fail(std::string& error, const char* why) {
    error = why;
    return false;
}

// Collects the directory entries first and judges them afterwards, since several checks need more
// than one entry. On success every strip range lies inside the file and the sides are within 1 to
// maxSide. Expects at least 8 bytes, which looksLikeTiff has established.
bool readLayout(const Bytes& b, int maxSide, Layout& l, std::string& error) {
    const size_t ifd = b.u32(4);
    if (!b.has(ifd, 2)) return fail(error, "the picture directory lies outside the file");
    const size_t n = b.u16(ifd);
    if (n == 0 || n > kMaxDirectoryEntries || !b.has(ifd + 2, n * 12))
        return fail(error, "the picture directory is damaged");
    std::vector<uint32_t> bits, extra;
    // 99 matches none of the accepted values, so a file without a photometric entry is refused
    // instead of guessed at.
    uint32_t photometric = 99, planar = 1, predictor = 1, format = 1;
    bool tiled = false;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = ifd + 2 + i * 12;
        const uint16_t tag = b.u16(at);
        Entry e{b.u16(at + 2), b.u32(at + 4), 0};
        const size_t width = e.type == 1 ? 1 : e.type == 3 ? 2 : 4;
        // Values of up to 4 bytes sit in the entry itself and longer ones at an offset. Two SHORTs
        // fit at byte 8 of the entry, while the three of an RGB bits-per-sample entry take 6 bytes
        // and are stored elsewhere.
        e.valueAt = width * e.count <= 4 ? at + 8 : b.u32(at + 8);
        std::vector<uint32_t> v;
        const size_t limit = (tag == kStripOffsets || tag == kStripByteCounts) ? 65536 : 16;
        const bool known = tag == kWidth || tag == kHeight || tag == kBitsPerSample || tag == kCompression ||
                           tag == kPhotometric || tag == kStripOffsets || tag == kSamplesPerPixel ||
                           tag == kRowsPerStrip || tag == kStripByteCounts || tag == kPlanarConfig ||
                           tag == kPredictor || tag == kExtraSamples || tag == kSampleFormat;
        if (tag == kTileWidth) tiled = true;
        // Skipped before reading, so an unknown tag with a field type that readValues refuses does
        // not fail the picture.
        if (!known) continue;
        if (!readValues(b, e, limit, v)) return fail(error, "a picture directory entry is damaged");
        switch (tag) {
            case kWidth: l.width = v[0]; break;
            case kHeight: l.height = v[0]; break;
            case kBitsPerSample: bits = v; break;
            case kCompression: l.compression = v[0]; break;
            case kPhotometric: photometric = v[0]; break;
            case kStripOffsets: l.offsets = v; break;
            case kSamplesPerPixel: l.samples = v[0]; break;
            case kRowsPerStrip: l.rowsPerStrip = v[0]; break;
            case kStripByteCounts: l.counts = v; break;
            case kPlanarConfig: planar = v[0]; break;
            case kPredictor: predictor = v[0]; break;
            case kExtraSamples: extra = v; break;
            case kSampleFormat: format = v[0]; break;
            default: break;
        }
    }
    if (tiled) return fail(error, "tiled pictures are not read");
    if (l.width == 0 || l.height == 0 || l.width > static_cast<uint32_t>(maxSide) ||
        l.height > static_cast<uint32_t>(maxSide))
        return fail(error, "picture size out of range");
    if (l.samples == 0 || l.samples > 8) return fail(error, "unsupported number of samples per pixel");
    if (bits.empty() || std::any_of(bits.begin(), bits.end(), [](uint32_t v) { return v != 8; }))
        return fail(error, "only 8 bits per sample are read");
    if (format != 1) return fail(error, "only unsigned whole-number samples are read");
    if (photometric == 0 || photometric == 1) l.colours = 1, l.whiteIsZero = photometric == 0;
    else if (photometric == 2) l.colours = 3;
    else return fail(error, "only grey and RGB pictures are read");
    if (l.samples < l.colours) return fail(error, "fewer samples than colours");
    // With one sample per pixel both arrangements store the same bytes, so the planar setting
    // matters only above that.
    if (l.samples > 1 && planar != 1) return fail(error, "pictures stored in planes are not read");
    if (l.samples > l.colours) {
        // The first extra sample is the alpha; without an ExtraSamples entry tools
        // still mean unassociated alpha.
        l.alpha = static_cast<int>(l.colours);
        l.associated = !extra.empty() && extra[0] == 1;
    }
    if (l.compression != kNone && l.compression != kLzw && l.compression != kDeflate &&
        l.compression != kDeflateOld && l.compression != kPackBits)
        return fail(error, "unsupported compression");
    if (predictor != 1 && predictor != 2) return fail(error, "unsupported predictor");
    l.predictor = predictor == 2;
    // Covers a missing entry and the very large numbers that mean "all rows in one strip". It also
    // keeps the sum on the next line from overflowing.
    if (l.rowsPerStrip == 0 || l.rowsPerStrip > l.height) l.rowsPerStrip = l.height;
    // Rounds up: 100 rows at 32 per strip give 131 / 32 = 4 strips, the last holding 4 rows.
    const size_t strips = (l.height + l.rowsPerStrip - 1) / l.rowsPerStrip;
    if (l.offsets.size() != strips || l.counts.size() != strips) return fail(error, "strip table does not match the size");
    for (size_t i = 0; i < strips; ++i)
        if (!b.has(l.offsets[i], l.counts[i])) return fail(error, "a strip lies outside the file");
    return true;
}

}  // namespace

// The 8 bytes asked for are the whole header: byte order mark, the number 42 in that order, and
// the directory offset that readLayout reads without a further check.
bool looksLikeTiff(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return size >= 8 && ((p[0] == 'I' && p[1] == 'I' && p[2] == 42 && p[3] == 0) ||
                         (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && p[3] == 42));
}

// Unpacks strip after strip into one buffer of samples, then converts that to RGBA. out gets its
// size and pixels only after every strip has succeeded, so a failure leaves it empty.
bool decodeTiff(const void* data, size_t size, int maxSide, TiffImage& out, std::string& error) {
    out = {};
    if (!looksLikeTiff(data, size)) return fail(error, "not a TIFF picture");
    const Bytes b(static_cast<const uint8_t*>(data), size, static_cast<const uint8_t*>(data)[0] == 'M');
    Layout l;
    if (!readLayout(b, maxSide, l, error)) return false;
    const size_t rowBytes = size_t{l.width} * l.samples;
    std::vector<uint8_t> samples;
    samples.reserve(rowBytes * l.height);
    std::vector<uint8_t> strip;
    for (size_t i = 0; i < l.offsets.size(); ++i) {
        // The last strip may be shorter: with 100 rows at 32 per strip, strip 3 has min(32, 100 -
        // 96) = 4.
        const size_t rows = std::min<size_t>(l.rowsPerStrip, l.height - i * l.rowsPerStrip);
        const size_t want = rows * rowBytes;
        const uint8_t* in = b.at(l.offsets[i]);
        const size_t n = l.counts[i];
        bool ok = true;
        switch (l.compression) {
            case kNone: strip.assign(in, in + std::min(n, want)); break;
            case kLzw: ok = unLzw(in, n, strip, want); break;
            case kPackBits: ok = unPackBits(in, n, strip, want); break;
            default: ok = unDeflate(in, n, strip, want); break;
        }
        // The one place where short data is caught for all four decoders. Surplus data in a strip
        // is ignored.
        if (!ok || strip.size() < want) return fail(error, "a strip is damaged or cut short");
        if (l.predictor) {
            for (size_t r = 0; r < rows; ++r) {
                uint8_t* row = strip.data() + r * rowBytes;
                // Each byte was stored as the difference from the same sample one pixel to the
                // left, so the sum must run left to right over restored values and wrap at 256.
                // The first pixel of a row is stored whole. For RGB, 10 20 30 1 1 1 becomes 10 20
                // 30 11 21 31.
                for (size_t k = l.samples; k < rowBytes; ++k) row[k] = static_cast<uint8_t>(row[k] + row[k - l.samples]);
            }
        }
        samples.insert(samples.end(), strip.begin(), strip.end());
    }
    out.width = static_cast<int>(l.width);
    out.height = static_cast<int>(l.height);
    out.premultiplied = l.associated;
    out.rgba.resize(size_t{l.width} * l.height * 4);
    for (size_t p = 0; p < size_t{l.width} * l.height; ++p) {
        // Steps by the full sample count, so extra samples after the alpha are passed over.
        const uint8_t* s = samples.data() + p * l.samples;
        uint8_t* d = out.rgba.data() + p * 4;
        if (l.colours == 3) {
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
        } else {
            // Where 0 means white the value is flipped, so a stored 0 becomes 255.
            const uint8_t grey = l.whiteIsZero ? static_cast<uint8_t>(255 - s[0]) : s[0];
            d[0] = d[1] = d[2] = grey;
        }
        d[3] = l.alpha >= 0 ? s[l.alpha] : 255;
    }
    return true;
}

}  // namespace kite
