// texture_cache.cpp - decode-once picture cache (see texture_cache.h).
//
// Decoding happens under the cache lock, so two threads asking for the same new
// picture decode it once and a broken file is reported once.
#include "core/texture_cache.h"

#include "core/log.h"
#include "core/png.h"

namespace kite {

void premultiplyPixels(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

namespace {

TexturePtr load(const std::string& name, const std::string& path, TextureAlpha alpha) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->premultiplied = true;
    PngImage image;
    std::string why;
    if (!readPng(path, image, &why)) {
        logError("cannot load picture \"%s\" (%s): %s", name.c_str(), path.c_str(), why.c_str());
        return texture;
    }
    if (alpha == TextureAlpha::Straight) premultiplyPixels(image.rgba);
    texture->width = image.width;
    texture->height = image.height;
    texture->format = PixelFormat::RGBA8888;
    texture->pixels = std::move(image.rgba);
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
    root_ = std::move(folder);
}

std::string TextureCache::resolve(const std::string& file) const {
    std::lock_guard lock(mutex_);
    if (root_.empty() || (!file.empty() && file.front() == '/')) return file;
    return root_ + "/" + file;
}

TexturePtr TextureCache::get(const std::string& file, TextureAlpha alpha) {
    const std::string path = resolve(file);
    // A premultiplied load is kept under its own key ("\n" cannot be in a file name
    // that reached here from an asset list).
    const std::string key = alpha == TextureAlpha::Straight ? file : file + "\npremultiplied";
    std::lock_guard lock(mutex_);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    TexturePtr texture = load(file, path, alpha);
    textures_.emplace(key, texture);
    return texture;
}

void TextureCache::add(const std::string& name, TexturePtr texture) {
    if (!texture) return;
    std::lock_guard lock(mutex_);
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
    textures_.clear();
}

}  // namespace kite
