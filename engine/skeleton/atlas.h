// atlas.h - packed texture atlases in the common text layout.
//
// An atlas file lists pages (one picture each) and the named pieces packed into
// them: where each piece sits in its page, whether it was stored turned 90 degrees,
// and how much transparent margin was trimmed from it, and whether a page's colours
// are already premultiplied by alpha. The newer (4.x) layout, whose regions give
// `bounds` and `offsets` lines, is refused by name. Parsing is plain text work
// with no file or texture access, so it can be tested and fuzzed from memory;
// tests/fixtures/anim/FORMAT.md lists the lines and keys read.
// Depends on: nothing but the standard library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kite {

struct AtlasPage {
    std::string file;  // picture file name as written, relative to the atlas file
    int width = 0;     // declared size; 0 when the page has no size line
    int height = 0;
    bool premultiplied = false;  // "pma: true": the picture's colours already carry alpha
};

struct AtlasPiece {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left corner in the page, pixels, y down
    int width = 0, height = 0;  // packed picture size, unrotated
    bool rotated = false;       // stored turned 90 degrees counter-clockwise
    int origWidth = 0, origHeight = 0;  // size before trimming
    int offsetX = 0, offsetY = 0;       // trimmed picture's place in the original, y up
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasPiece> pieces;

    // The first piece with this name, or nullptr.
    const AtlasPiece* find(std::string_view name) const;
};

// Parses atlas text. On failure returns false and sets `error` to the field and
// what is wrong with it (without the file name).
bool parseAtlas(std::string_view text, Atlas& out, std::string& error);

}  // namespace kite
