#pragma once
// PNG images loaded as textures by name ("LevelThumbnails/" + id) under a resource folder, cached so a
// lookup every frame costs a map find. A missing image is reported once and then reads as null.
#include <map>
#include <string>

#include "core/render/texture.h"

namespace pel {

class TextureLibrary {
public:
    explicit TextureLibrary(std::string root = {}) : root_(std::move(root)) {}
    void SetRoot(std::string root);
    const std::string& root() const { return root_; }

    // name without extension ("LevelThumbnails/1-3") or with one; null when missing or unreadable.
    TexturePtr Load(const std::string& name);
    // Drops the cache (after the files changed on disk).
    void Clear() { cache_.clear(); }

private:
    std::string root_;
    std::map<std::string, TexturePtr> cache_;
};

}  // namespace pel
