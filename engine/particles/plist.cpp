// plist.cpp - particle plist keys to EmitterDef, and the embedded picture decoder.
#include <pugixml.hpp>
#include <zlib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "particles/emitter_def.h"
#include "particles/tiff.h"

namespace kite {
namespace {

// Caps the number of pairs Keys::load accepts. The test runs before the store, so the 10001st pair
// is refused even when it repeats an earlier key.
constexpr size_t kMaxPlistKeys = 10000;
// 16 MiB of output. inflateAny tests it after each 16 KiB chunk, so a small input that expands
// enormously is stopped at most one chunk past the limit.
constexpr size_t kMaxInflatedBytes = 16u << 20;
// Far inside what a float can hold, so the narrowing cast at the end of Keys::number cannot turn a
// finite double into infinity.
constexpr double kMaxMagnitude = 1e9;

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Index of one dict by key name, with typed readers on top. It stores node handles rather than
// copies, so the xml_document must outlive it, and it writes its messages into the caller's error
// string. Readers return false after setting that string, which lets parseEmitterPlist chain them
// with && and stop at the first bad key.
class Keys {
public:
    explicit Keys(std::string& error) : error_(error) {}

    // Walks the siblings as key and value pairs, skipping comments and other non-element nodes. A
    // key that occurs twice keeps its last value.
    bool load(const pugi::xml_node& dict) {
        for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            if (std::string_view(n.name()) != "key")
                return fail("(dict)", "expected <key>, found <" + std::string(n.name()) + ">");
            pugi::xml_node value = n.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            // A second key directly after a key means the first one lost its value. Without this
            // test the pairing would shift by one for the rest of the dict.
            if (!value || std::string_view(value.name()) == "key") return fail(n.child_value(), "has no value");
            if (values_.size() >= kMaxPlistKeys) return fail("(dict)", "too many keys");
            values_[n.child_value()] = value;
            // Moves onto the value, so the loop's own step continues after the pair instead of
            // reading the value as a key.
            n = value;
        }
        return true;
    }

    // Always returns false, so a caller can set the message and leave in one return statement.
    bool fail(std::string_view key, std::string_view why) {
        error_ = std::string(key) + ": " + std::string(why);
        return false;
    }

    bool has(const char* key) const { return values_.count(key) != 0; }

    // A missing key is not an error: out gets the fallback and the result is true. Code that must
    // tell a missing key from a zero asks has() as well. Booleans read as 1 or 0.
    bool number(const char* key, float fallback, float& out) {
        const auto it = values_.find(key);
        if (it == values_.end()) {
            out = fallback;
            return true;
        }
        const std::string_view type = it->second.name();
        if (type == "true" || type == "false") {
            out = type == "true" ? 1.0f : 0.0f;
            return true;
        }
        if (type != "real" && type != "integer") return fail(key, "expected a number, found <" + std::string(type) + ">");
        const std::string_view s = trim(it->second.child_value());
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars neither skips blanks nor insists on using all the text, so the value is
        // trimmed first and the end pointer compared. "12 " gives 12, while "12px" stops at the p
        // and is refused.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return fail(key, "not a number");
        // from_chars accepts the words inf and nan, so a successful parse still needs the finite
        // test.
        if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return fail(key, "number out of range");
        out = static_cast<float>(v);
        return true;
    }

    // Reads a base value and its variance. The fallback applies to the base alone; a missing
    // variance is 0.
    bool spread(const char* key, const char* varianceKey, Spread& out, float fallback = 0) {
        return number(key, fallback, out.base) && number(varianceKey, 0, out.spread);
    }

    // A missing key leaves out empty and succeeds, so callers treat an absent text and a blank one
    // alike.
    bool text(const char* key, std::string& out) {
        const auto it = values_.find(key);
        out.clear();
        if (it == values_.end()) return true;
        if (std::string_view(it->second.name()) != "string") return fail(key, "expected a <string>");
        out = trim(it->second.child_value());
        return true;
    }

private:
    std::string& error_;
    std::unordered_map<std::string, pugi::xml_node> values_;
};

// Accepts 0, 1 and the whole numbers 768 to 776. The floor test refuses a value such as 770.5,
// which keeps the later cast to uint32_t exact.
bool validBlendFactor(float f) {
    return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308 && f == std::floor(f));
}

// Fills out in red, green, blue, alpha order. With the prefix "start", the first round reads
// startColorRed and startColorVarianceRed.
bool readColors(Keys& k, const char* prefix, Spread (&out)[4]) {
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string key = std::string(prefix) + "Color" + kChannels[i];
        const std::string variance = std::string(prefix) + "ColorVariance" + kChannels[i];
        if (!k.spread(key.c_str(), variance.c_str(), out[i])) return false;
    }
    return true;
}

// Takes both the standard alphabet and the URL one, where - and _ stand in for + and /. Returns -1
// for any other character.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

// Gathers 6 bits per character and emits a byte whenever 8 are waiting. For "TW" the values 19 and
// 22 make 1238 in 12 bits; shifting right by 4 gives 77, the letter M, and 4 bits stay for the
// next byte. Blanks are skipped, missing padding is accepted, and leftover bits at the end are
// dropped.
bool base64Decode(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : in) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // Once an = has been seen only blanks and more = may follow, so data after the padding is
        // refused.
        if (v < 0 || padding) return false;
        // Old bits run off the top of the unsigned accumulator, which does no harm because fewer
        // than 8 of the low bits are still pending.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    return true;
}

// Inflates gzip or zlib data (detected from the header), up to kMaxInflatedBytes.
bool inflateAny(const std::string& in, std::string& out, std::string& why) {
    z_stream zs{};
    // 15 selects the largest window, and adding 32 makes zlib accept either a gzip or a zlib
    // header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        why = "cannot start decompression";
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    out.clear();
    int rc = Z_OK;
    char chunk[16384];
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Empty input ends here too, because inflate reports a buffer error when it can make no
        // progress.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        if (out.size() > kMaxInflatedBytes) {
            // Replaces even a Z_STREAM_END from this same call, so the test after the loop sees a
            // failure although the stream may just have finished.
            rc = Z_MEM_ERROR;
            break;
        }
        // A chunk that was filled completely may have more output waiting inside zlib, so running
        // out of input counts as truncation only when room was left in the chunk.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        why = out.size() > kMaxInflatedBytes ? "decompressed data too large" : "compressed data is damaged or cut short";
        return false;
    }
    return true;
}

// The caller guarantees that four bytes exist at this position. Each char goes through uint8_t
// first, since a negative char would otherwise smear its sign over the higher bytes. The bytes 0,
// 0, 1, 0 give 256.
uint32_t bigEndian32(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

}  // namespace

// Works in two stages: first every key is read into out or a local float, then the values are
// checked and converted. On failure error names the key, and out may be partly filled, so callers
// must not use it.
bool parseEmitterPlist(std::string_view text, EmitterDef& out, std::string& error) {
    out = {};
    if (text.size() > kMaxPlistBytes) {
        error = "(file): larger than the limit";
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("(top level): not valid XML: ") + parsed.description();
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "(top level): expected <plist> holding a <dict>";
        return false;
    }
    // Declared after doc, so the node handles inside it are gone before the document that owns
    // them.
    Keys k(error);
    if (!k.load(dict)) return false;

    float maxParticles = 0, kind = 0, positionType = 0, src = 0, dst = 0;
    EmitterDef& d = out;
    const bool ok =
        k.number("maxParticles", 0, maxParticles) && k.number("duration", -1, d.duration) &&
        k.number("emissionRate", 0, d.emissionRate) &&
        k.spread("particleLifespan", "particleLifespanVariance", d.life) &&
        k.number("emitterType", 0, kind) && k.number("positionType", 0, positionType) &&
        k.number("sourcePositionVariancex", 0, d.sourceSpread.x) &&
        k.number("sourcePositionVariancey", 0, d.sourceSpread.y) &&
        k.spread("angle", "angleVariance", d.angle) && k.spread("speed", "speedVariance", d.speed) &&
        k.number("gravityx", 0, d.gravity.x) && k.number("gravityy", 0, d.gravity.y) &&
        k.spread("radialAcceleration", "radialAccelVariance", d.radialAccel) &&
        k.spread("tangentialAcceleration", "tangentialAccelVariance", d.tangentialAccel) &&
        k.spread("maxRadius", "maxRadiusVariance", d.startRadius) &&
        k.spread("minRadius", "minRadiusVariance", d.endRadius) &&
        k.spread("rotatePerSecond", "rotatePerSecondVariance", d.spin) &&
        k.spread("startParticleSize", "startParticleSizeVariance", d.startSize) &&
        k.spread("finishParticleSize", "finishParticleSizeVariance", d.endSize) &&
        k.spread("rotationStart", "rotationStartVariance", d.startRotation) &&
        k.spread("rotationEnd", "rotationEndVariance", d.endRotation) &&
        readColors(k, "start", d.startColor) && readColors(k, "finish", d.endColor) &&
        k.number("blendFuncSource", blend::kSrcAlpha, src) &&
        k.number("blendFuncDestination", blend::kOneMinusSrcAlpha, dst) &&
        k.text("textureFileName", d.textureFile) && k.text("textureImageData", d.textureData);
    if (!ok) return false;

    // number() has already turned an absent key into 0, so this test comes first to report
    // "missing" instead of a range error.
    if (!k.has("maxParticles")) return k.fail("maxParticles", "missing");
    if (!(maxParticles >= 1 && maxParticles <= kMaxParticlesLimit))
        return k.fail("maxParticles", "expected 1 to " + std::to_string(kMaxParticlesLimit));
    d.maxParticles = static_cast<int>(maxParticles);
    // A lifespan of 0 with a variance is what design tools write for "up to the
    // variance": each particle draws its life from 0..variance (a draw below 0 lives
    // no frame). Some particle must be able to live.
    if (!(d.life.base >= 0) || !(d.life.base + std::fabs(d.life.spread) > 0))
        return k.fail("particleLifespan", "expected a number > 0, or 0 with a variance > 0");
    if (d.emissionRate < 0) return k.fail("emissionRate", "expected a number >= 0");
    // The check above guarantees that this is greater than 0, so the division below is defined. A
    // positive base is used without its variance.
    const float longestLife = d.life.base > 0 ? d.life.base : std::fabs(d.life.spread);
    // Picks the rate that fills the emitter in one lifetime: 100 particles living 2 seconds give
    // 50 per second, and a base of 0 with a variance of 0.5 gives 200.
    if (d.emissionRate == 0) d.emissionRate = static_cast<float>(d.maxParticles) / longestLife;
    // Every negative duration becomes -1, the same value an absent key gets, so later code has one
    // value to compare with.
    if (d.duration < 0) d.duration = -1;
    if (kind != 0 && kind != 1) return k.fail("emitterType", "expected 0 (gravity) or 1 (radial)");
    d.kind = kind == 0 ? EmitterKind::Gravity : EmitterKind::Radial;
    d.followNode = positionType != 0;
    if (!validBlendFactor(src)) return k.fail("blendFuncSource", "not a blend factor");
    if (!validBlendFactor(dst)) return k.fail("blendFuncDestination", "not a blend factor");
    // The casts rely on both checks above; converting a negative float to an unsigned type would
    // be undefined.
    d.blend = {static_cast<uint32_t>(src), static_cast<uint32_t>(dst)};
    if (d.textureFile.empty() && d.textureData.empty())
        return k.fail("textureFileName", "missing (and no textureImageData)");
    return true;
}

// Undoes the layers in order: base64, then gzip or zlib, then the picture format, recognised by
// its first bytes. premultiplied may be null; it is cleared up front, and only a TIFF with
// associated alpha sets it.
bool decodeEmbeddedPicture(std::string_view base64, PngImage& out, std::string& error,
                           bool* premultiplied) {
    out = {};
    if (premultiplied) *premultiplied = false;
    std::string packed, png;
    if (!base64Decode(base64, packed)) {
        error = "textureImageData: not base64";
        return false;
    }
    std::string why;
    if (!inflateAny(packed, png, why)) {
        error = "textureImageData: " + why;
        return false;
    }
    if (looksLikeTiff(png.data(), png.size())) {
        TiffImage tiff;
        if (!decodeTiff(png.data(), png.size(), kMaxEmbeddedSide, tiff, why)) {
            error = "textureImageData: TIFF: " + why;
            return false;
        }
        out.width = tiff.width, out.height = tiff.height, out.rgba = std::move(tiff.rgba);
        if (premultiplied) *premultiplied = tiff.premultiplied;
        return true;
    }
    // The header's size is checked before anything is allocated for the pixels.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover the 8-byte signature, the chunk length, the name IHDR at 12, and the width
    // and height at 16 and 20, so the two reads below stay inside the data.
    if (png.size() < 24 || png.compare(0, 8, kSignature, 8) != 0 || png.compare(12, 4, "IHDR") != 0) {
        error = "textureImageData: neither a PNG nor a TIFF picture";
        return false;
    }
    const uint32_t w = bigEndian32(png, 16), h = bigEndian32(png, 20);
    if (w == 0 || h == 0 || w > kMaxEmbeddedSide || h > kMaxEmbeddedSide) {
        error = "textureImageData: picture size out of range";
        return false;
    }
    if (!decodePng(png.data(), png.size(), out, &why)) {
        error = "textureImageData: " + why;
        return false;
    }
    return true;
}

}  // namespace kite
