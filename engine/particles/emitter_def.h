// emitter_def.h - a particle emitter's settings as read from a plist file.
//
// parseEmitterPlist() reads the XML property-list layout that particle design
// tools write (keys in tests/fixtures/anim/FORMAT.md) into plain data; it touches
// no files. decodeEmbeddedPicture() turns the optional embedded texture (base64 of
// a gzip'd or zlib'd PNG or TIFF) into RGBA pixels: straight, unless a TIFF with
// associated alpha sets `premultiplied`. Both work on memory only, so
// they can be fuzzed; both refuse sizes that would allocate without bound.
// Depends on: pugixml, zlib, core/png.h, core/canvas.h, particles/tiff.h.
#pragma once

#include <string>
#include <string_view>

#include "core/canvas.h"
#include "core/png.h"

namespace kite {

// A value drawn uniformly from base - spread .. base + spread.
struct Spread {
    float base = 0;
    float spread = 0;
};

enum class EmitterKind : uint8_t { Gravity, Radial };

struct EmitterDef {
    int maxParticles = 0;
    float duration = -1;      // seconds; -1 = until stopped
    float emissionRate = 0;   // particles per second
    Spread life;
    EmitterKind kind = EmitterKind::Gravity;
    bool followNode = false;  // particles move with the node (else stay where emitted)

    Vec2 sourceSpread;        // +- per axis around the emitter
    Spread angle;             // degrees counter-clockwise from +x

    // Gravity emitters.
    Spread speed;
    Vec2 gravity;
    Spread radialAccel, tangentialAccel;
    // Radial emitters.
    Spread startRadius, endRadius, spin;  // spin: degrees per second

    Spread startSize, endSize;  // endSize.base < 0: same as the start size
    Spread startRotation, endRotation;  // degrees, clockwise
    Spread startColor[4], endColor[4];  // r, g, b, a in 0..1

    BlendFunc blend{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
    std::string textureFile;  // as written
    std::string textureData;  // base64, empty when absent
};

constexpr int kMaxParticlesLimit = 10000;
constexpr int kMaxEmbeddedSide = 2048;
constexpr size_t kMaxPlistBytes = 16u << 20;

// On failure returns false and sets `error` to the key and the problem.
bool parseEmitterPlist(std::string_view text, EmitterDef& out, std::string& error);

bool decodeEmbeddedPicture(std::string_view base64, PngImage& out, std::string& error,
                           bool* premultiplied = nullptr);

}  // namespace kite
