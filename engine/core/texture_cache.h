// texture_cache.h - pictures by file name, decoded once and shared.
//
// PNG files are decoded with libspng on first use, converted to RGBA8888 and
// premultiplied by alpha, unless the caller says the file's colours already are
// (atlas pages exported premultiplied): those are taken as they are, so that they
// are not darkened twice, and cached apart from a straight load of the same file.
// Their content box (texture.h) is found then. Sizes are known without any GPU, so layout and hit tests
// work in headless runs. A missing or corrupt file gives one clear error naming the
// file and an empty (0 x 0) texture that draws nothing; it is not retried.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/texture.h"

namespace kite {

// Scales the colour of RGBA8888 pixels by their alpha, rounded, as the cache does
// for every picture it decodes; for pictures that come from elsewhere.
void premultiplyPixels(std::vector<uint8_t>& rgba);

enum class TextureAlpha {
    Straight,       // the file holds straight colours: premultiplied on load
    Premultiplied,  // the file's colours already carry alpha: taken as they are
};

class TextureCache {
public:
    static TextureCache& instance();

    // Folder that relative file names are looked up in.
    void setAssetRoot(std::string folder);
    const std::string& assetRoot() const { return root_; }
    // Full path of an asset file name.
    std::string resolve(const std::string& file) const;

    // The texture for a picture file; never null (empty on failure).
    TexturePtr get(const std::string& file, TextureAlpha alpha = TextureAlpha::Straight);
    // Decodes the pictures of `files` not cached yet on up to `threads` workers (0: as
    // many as the machine has cores, at most 4), for a caller about to get() them all:
    // a flip-book's frames. Errors are reported in list order, as get() would.
    void preload(const std::vector<std::string>& files, int threads = 0);
    // Reads the pixels of a picture from a file (fromFile) again after the renderer
    // let them go; false, after an error line, when the file no longer gives a
    // picture of the same size.
    bool reloadPixels(Texture& texture);
    // Registers a texture made in memory under a name.
    void add(const std::string& name, TexturePtr texture);
    // Every texture held, for re-upload after a GL context loss.
    std::vector<TexturePtr> all() const;
    void clear();

private:
    std::string root_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, TexturePtr> textures_;
};

}  // namespace kite
