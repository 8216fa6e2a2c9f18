// atlas.cpp - line-by-line reader for the text atlas layout (see atlas.h).
#include "skeleton/atlas.h"

#include <charconv>

namespace kite {
namespace {

// Reads an atlas text in one pass into pages and the regions on them. The first line, and any line
// after a blank one, names a page; a line without a colon starts a region; other lines set a field
// on the newest page or region. A region's fields may come in any order, so it is checked only
// when the next region or page begins or the text ends. The first problem stops the reading, and
// the caller then gets an error text and an empty atlas.
constexpr size_t kMaxPages = 256;
constexpr size_t kMaxPieces = 65536;
constexpr int kMaxCoord = 1 << 16;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads "A, B" (or a single "A" when count is 1) into out[].
bool readInts(std::string_view value, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        const size_t comma = value.find(',');
        // Each number but the last must be followed by a comma. With count 2, "4, 8" passes, "4"
        // fails in the first round and "4, 8, 9" in the second.
        if ((comma == std::string_view::npos) != (i == count - 1)) return false;
        const std::string_view part = trim(value.substr(0, comma));
        int v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The whole part must be used up, so "12px" and "1.5" are refused and not cut to 12 and 1.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return false;
        // With this bound a position plus a size is at most 131072, so the sums in finishPiece
        // cannot overflow an int.
        if (v < -kMaxCoord || v > kMaxCoord) return false;
        out[i] = v;
        if (comma != std::string_view::npos) value.remove_prefix(comma + 1);
    }
    return true;
}

// State of one pass over the text. The page or region being filled is the last in its list and is
// looked up by back() each time, since a reference kept across lines would break when the list
// grows.
struct Reader {
    Atlas& atlas;
    std::string& error;
    int line = 0;
    bool open = false;  // a region whose lines are still being read
    // Fields the open region has had so far; finishPiece clears them for the next one.
    bool sawXy = false, sawSize = false, sawOrig = false;

    bool fail(std::string_view what, std::string_view field, std::string_view why) {
        error = "line " + std::to_string(line) + ": " + std::string(what) + " field '" +
                std::string(field) + "': " + std::string(why);
        return false;
    }
    // Needs at least one region in the list, because it quotes the name of the last.
    bool pieceFail(std::string_view field, std::string_view why) {
        return fail("region '" + atlas.pieces.back().name + "'", field, why);
    }

    bool pageKey(std::string_view key, std::string_view value) {
        AtlasPage& page = atlas.pages.back();
        if (key == "pma") {
            if (value != "true" && value != "false")
                return fail("page '" + page.file + "'", key, "expected true or false");
            page.premultiplied = value == "true";
            return true;
        }
        if (key != "size") return true;  // format, filter, repeat: not needed
        int wh[2];
        if (!readInts(value, wh, 2) || wh[0] <= 0 || wh[1] <= 0)
            return fail("page '" + page.file + "'", key, "expected two positive whole numbers");
        page.width = wh[0], page.height = wh[1];
        return true;
    }

    bool pieceKey(std::string_view key, std::string_view value) {
        AtlasPiece& p = atlas.pieces.back();
        int v[2];
        // Refused by name, because if they were skipped like unknown keys the user would only be
        // told that xy is missing.
        if (key == "bounds" || key == "offsets")
            return pieceFail(key, "this is the newer (4.x) atlas layout, which is not read; "
                                  "export the atlas in the 3.8 layout (xy, size, orig, offset lines)");
        if (key == "rotate") {
            if (value == "true" || value == "90") p.rotated = true;
            else if (value == "false" || value == "0") p.rotated = false;
            else return pieceFail(key, "expected true, false, 90 or 0");
        } else if (key == "xy") {
            if (!readInts(value, v, 2) || v[0] < 0 || v[1] < 0)
                return pieceFail(key, "expected two whole numbers >= 0");
            p.x = v[0], p.y = v[1], sawXy = true;
        } else if (key == "size" || key == "orig") {
            if (!readInts(value, v, 2) || v[0] <= 0 || v[1] <= 0)
                return pieceFail(key, "expected two positive whole numbers");
            if (key == "size") p.width = v[0], p.height = v[1], sawSize = true;
            else p.origWidth = v[0], p.origHeight = v[1], sawOrig = true;
        } else if (key == "offset") {
            if (!readInts(value, v, 2)) return pieceFail(key, "expected two whole numbers");
            p.offsetX = v[0], p.offsetY = v[1];
        }
        return true;  // index and unknown keys are not needed
    }

    // Checks the piece just finished, before the next one starts.
    bool finishPiece() {
        if (!open) return true;
        AtlasPiece& p = atlas.pieces.back();
        if (!sawXy) return pieceFail("xy", "missing");
        if (!sawSize) return pieceFail("size", "missing");
        // Without an orig line the region counts as untrimmed: its original size is its size on
        // the page.
        if (!sawOrig) p.origWidth = p.width, p.origHeight = p.height;
        const AtlasPage& page = atlas.pages[static_cast<size_t>(p.page)];
        // A rotated region lies on its side in the page, so its sides swap for this check. Size
        // 40, 100 takes up 100 across; at x = 450 on a page 512 wide it would end at 550 and is
        // refused.
        const int w = p.rotated ? p.height : p.width, h = p.rotated ? p.width : p.height;
        // A page without a size line keeps width 0, and its regions are not checked against it.
        if (page.width > 0 && (p.x + w > page.width || p.y + h > page.height))
            return pieceFail("xy", "the region reaches outside its page");
        sawXy = sawSize = sawOrig = open = false;
        return true;
    }

    bool run(std::string_view text) {
        // Starts true so that the first page needs no blank line before it. This also means a page
        // exists before any region or field is read.
        bool expectPage = true;
        bool inPageHeader = false;
        while (!text.empty()) {
            ++line;
            const size_t nl = text.find('\n');
            const std::string_view raw = text.substr(0, nl);
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            const std::string_view s = trim(raw);
            if (s.empty()) {
                // Several blank lines in a row act like one. The region before them stays open
                // until the next page name or the end of the text.
                expectPage = true;
                continue;
            }
            if (expectPage) {
                if (!finishPiece()) return false;
                if (atlas.pages.size() >= kMaxPages) return fail("atlas", "pages", "too many pages");
                atlas.pages.push_back({std::string(s), 0, 0});
                expectPage = false, inPageHeader = true;
                continue;
            }
            const size_t colon = s.find(':');
            if (colon == std::string_view::npos) {
                if (!finishPiece()) return false;
                if (atlas.pieces.size() >= kMaxPieces) return fail("atlas", "regions", "too many regions");
                AtlasPiece piece;
                piece.name = std::string(s);
                piece.page = static_cast<int>(atlas.pages.size()) - 1;
                atlas.pieces.push_back(std::move(piece));
                // Ends the page header. Pages and regions both have a size key, and this flag
                // decides which of the two a size line belongs to.
                inPageHeader = false, open = true;
                continue;
            }
            const std::string_view key = trim(s.substr(0, colon)), value = trim(s.substr(colon + 1));
            if (!(inPageHeader ? pageKey(key, value) : pieceKey(key, value))) return false;
        }
        // The last region has no successor to trigger its check.
        return finishPiece();
    }
};

}  // namespace

// A linear search; among regions of the same name the first in the file wins. The pointer goes
// into pieces and is valid only while that list is unchanged.
const AtlasPiece* Atlas::find(std::string_view name) const {
    for (const AtlasPiece& p : pieces)
        if (p.name == name) return &p;
    return nullptr;
}

bool parseAtlas(std::string_view text, Atlas& out, std::string& error) {
    out = {};
    Reader reader{out, error};
    if (!reader.run(text)) {
        // Throws away the pages and regions read before the bad line, so the caller never sees
        // half an atlas.
        out = {};
        return false;
    }
    if (out.pages.empty()) {
        error = "pages: the atlas has no page";
        return false;
    }
    return true;
}

}  // namespace kite
