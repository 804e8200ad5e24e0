/*
 * Resolves a name to a PNG path under the root, loads it once and answers later requests from the
 * cache. Names are relative to the root, so changing it empties the cache.
 */
#include "core/render/texture_library.h"

#include <filesystem>

#include "core/log.h"

namespace pel {

void TextureLibrary::SetRoot(std::string root) {
    root_ = std::move(root);
    cache_.clear();
}

TexturePtr TextureLibrary::Load(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    std::filesystem::path p = root_.empty() ? std::filesystem::path(name) : std::filesystem::path(root_) / name;
    if (!p.has_extension()) p += ".png";
    TexturePtr tex;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
        Log::Warning("render: no image \"" + name + "\" (looked for \"" + p.string() + "\")");
    } else {
        Image img = Image::LoadPng(p.string());
        if (!img.empty()) tex = std::make_shared<Texture>(std::move(img), name);
    }
    // Failures are cached as null too, so a file added later is not seen until Clear or SetRoot.
    cache_.emplace(name, tex);
    return tex;
}

}  // namespace pel
