// texture_cache.cpp - decode-once picture cache (see texture_cache.h).
//
// Decoding happens under the cache lock, so two threads asking for the same new
// picture decode it once and a broken file is reported once.
#include "core/texture_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_set>

#include "core/log.h"
#include "core/png.h"

namespace kite {

// Works in place and must run once per picture, since a second pass would darken translucent
// texels again. Bytes after the last whole texel are left alone.
void premultiplyPixels(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: colour 100 at alpha 127 gives 12827 / 255 = 50,
        // where plain division would give 49.
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

ContentBox findContentBox(const Texture& t) {
    // The fallback covers the whole picture, which is right for whatever cannot be scanned:
    // another format, too few pixels or no area.
    ContentBox box{0, 0, t.width, t.height, t.version};
    const size_t texels = static_cast<size_t>(std::max(t.width, 0)) * static_cast<size_t>(std::max(t.height, 0));
    if (t.format != PixelFormat::RGBA8888 || t.pixels.size() < texels * 4 || texels == 0) return box;
    // The bounds start inside out, so the first texel found sets them through min and max, and
    // `bottom` stays -1 if there is none.
    int top = t.height, bottom = -1, left = t.width, right = -1;
    for (int y = 0; y < t.height; ++y) {
        const uint8_t* row = t.pixels.data() + static_cast<size_t>(y) * t.width * 4;
        // A texel counts as blank only when its four bytes are zero; colour left under zero alpha
        // keeps it in the box. The memcpy reads it as one word without alignment or aliasing
        // trouble.
        const auto zero = [row](int x) {
            uint32_t texel;
            std::memcpy(&texel, row + static_cast<size_t>(x) * 4, 4);
            return texel == 0;
        };
        int first = 0;
        while (first < t.width && zero(first)) ++first;
        if (first == t.width) continue;
        // The row has a texel that is not zero at `first`, so the backward scan stops there at the
        // latest and needs no bounds check.
        int last = t.width - 1;
        while (zero(last)) --last;
        top = std::min(top, y), bottom = y;
        left = std::min(left, first), right = std::max(right, last);
    }
    if (bottom < 0) return {0, 0, 0, 0, t.version};  // nothing to draw at all
    // One texel more on every side: what linear filtering reads at the edge.
    left = std::max(left - 1, 0), top = std::max(top - 1, 0);
    right = std::min(right + 1, t.width - 1), bottom = std::min(bottom + 1, t.height - 1);
    // In an 8 x 8 picture whose one visible texel is at (3, 0), the box is x 2, y 0, width 3,
    // height 2: the margin is cut off at the top edge.
    return {left, top, right - left + 1, bottom - top + 1, t.version};
}

namespace {

// A decoded picture, or why it is not one; reported by whoever stores it.
struct Decoded {
    PngImage image;
    std::string error;  // empty when decoded
};

// A file whose colours are already premultiplied (`alpha`) is taken as it is.
Decoded decodeQuietly(const std::string& path, TextureAlpha alpha = TextureAlpha::Straight) {
    Decoded d;
    // A failure without a message gets a general one, because an empty `error` is what marks
    // success from here on.
    if (!readPng(path, d.image, &d.error) && d.error.empty()) d.error = "cannot decode";
    if (d.error.empty() && alpha == TextureAlpha::Straight) premultiplyPixels(d.image.rgba);
    return d;
}

void reportUnloadable(const std::string& name, const std::string& path, const std::string& error) {
    logError("cannot load picture \"%s\" (%s): %s", name.c_str(), path.c_str(), error.c_str());
}

TexturePtr textureOf(const std::string& name, const std::string& path, Decoded&& d) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->premultiplied = true;
    // A failed load still gives a named texture, of zero size and with `fromFile` false, so
    // callers get no null and reloadPixels() refuses it.
    if (!d.error.empty()) {
        reportUnloadable(name, path, d.error);
        return texture;
    }
    PngImage& image = d.image;
    texture->fromFile = true;
    texture->width = image.width;
    texture->height = image.height;
    texture->format = PixelFormat::RGBA8888;
    texture->pixels = std::move(image.rgba);
    // The scan reads size, format and pixels, so it has to follow them.
    texture->content = findContentBox(*texture);
    return texture;
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::setAssetRoot(std::string folder) {
    std::lock_guard lock(mutex_);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Cached pictures are keyed by the name asked for, not the path, so they stay after a change
    // of root. Later loads and reloads use the new folder.
    root_ = std::move(folder);
}

std::string TextureCache::resolve(const std::string& file) const {
    std::lock_guard lock(mutex_);
    if (root_.empty() || (!file.empty() && file.front() == '/')) return file;
    return root_ + "/" + file;
}

TexturePtr TextureCache::get(const std::string& file, TextureAlpha alpha) {
    // resolve() takes the lock itself, so it is called before the lock is taken here.
    const std::string path = resolve(file);
    // A premultiplied load is kept under its own key ("\n" cannot be in a file name
    // that reached here from an asset list).
    const std::string key = alpha == TextureAlpha::Straight ? file : file + "\npremultiplied";
    std::lock_guard lock(mutex_);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // Failures are stored too, so a missing file is neither read nor reported again on the next
    // request.
    TexturePtr texture = textureOf(file, path, decodeQuietly(path, alpha));
    // Remembered so that reloadPixels() treats the colours the same way as this load did.
    texture->filePremultiplied = alpha == TextureAlpha::Premultiplied;
    textures_.emplace(key, texture);
    return texture;
}

// Picks the names not yet cached, decodes them without holding the lock, then stores the results.
// Names are stored under the plain key, so this serves straight-alpha requests only.
void TextureCache::preload(const std::vector<std::string>& files, int threads) {
    std::vector<std::string> todo;
    {
        std::unordered_set<std::string> seen;
        std::lock_guard lock(mutex_);
        for (const std::string& f : files)
            if (!textures_.contains(f) && seen.insert(f).second) todo.push_back(f);
    }
    // This also protects the clamp below, whose upper limit must not be less than 1.
    if (todo.empty()) return;
    std::vector<std::string> paths;
    for (const std::string& f : todo) paths.push_back(resolve(f));
    // Workers fill their own slots; the cache is filled afterwards, in list order.
    std::vector<Decoded> decoded(todo.size());
    // The shared counter hands each index to one worker, and `decoded` is never resized, so the
    // slots need no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) decoded[i] = decodeQuietly(paths[i]);
    };
    // hardware_concurrency() may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted = threads > 0 ? static_cast<size_t>(threads) : std::min(cores, 4u);
    // With 16 cores, `threads` 0 and three files, 4 is cut to 3 workers: two pool threads and the
    // calling thread.
    const size_t workers = std::clamp<size_t>(wanted, 1, todo.size());
    {
        // The jthreads join at the end of this block, so the slots are filled before they are read
        // below.
        std::vector<std::jthread> pool;
        for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
        work();
    }
    std::lock_guard lock(mutex_);
    // Another thread may have stored a name while the workers ran. Its texture stays, since others
    // may hold it, and the duplicate is dropped unreported.
    for (size_t i = 0; i < todo.size(); ++i)
        if (!textures_.contains(todo[i]))
            textures_.emplace(todo[i], textureOf(todo[i], paths[i], std::move(decoded[i])));
}

bool TextureCache::reloadPixels(Texture& texture) {
    if (!texture.fromFile) return false;
    const std::string path = resolve(texture.name);
    Decoded d = decodeQuietly(path, texture.filePremultiplied ? TextureAlpha::Premultiplied : TextureAlpha::Straight);
    if (!d.error.empty()) {
        reportUnloadable(texture.name, path, d.error);
        return false;
    }
    PngImage& image = d.image;
    // A different size would not fit the dimensions and content box already in use, so the texture
    // is left untouched and the call fails.
    if (image.width != texture.width || image.height != texture.height) {
        logError("picture \"%s\" changed size on disk (%d x %d, was %d x %d); not drawn",
                 texture.name.c_str(), image.width, image.height, texture.width, texture.height);
        return false;
    }
    // The version is not bumped, so a content box recorded for it still counts as current.
    texture.pixels = std::move(image.rgba);
    return true;
}

void TextureCache::add(const std::string& name, TexturePtr texture) {
    if (!texture) return;
    std::lock_guard lock(mutex_);
    // Replaces an entry of the same name; whoever holds the earlier texture keeps it.
    textures_[name] = std::move(texture);
}

std::vector<TexturePtr> TextureCache::all() const {
    std::lock_guard lock(mutex_);
    std::vector<TexturePtr> out;
    out.reserve(textures_.size());
    for (const auto& [name, texture] : textures_) out.push_back(texture);
    return out;
}

void TextureCache::clear() {
    std::lock_guard lock(mutex_);
    // Only the cache's own references go. Sprites keep their textures, and the next get() of such
    // a name makes a separate one.
    textures_.clear();
}

}  // namespace kite
