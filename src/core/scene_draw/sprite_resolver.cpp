#include "core/scene_draw/sprite_resolver.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/log.h"

namespace pel {

namespace {

SpritePtr MakePlaceholder() {
    constexpr int n = 16;
    const Rgba8 magenta{255, 0, 255, 255}, rim{64, 0, 64, 255};
    Image img(n, n, magenta);
    for (int i = 0; i < n; ++i) {
        img.Set(i, 0, rim);
        img.Set(i, n - 1, rim);
        img.Set(0, i, rim);
        img.Set(n - 1, i, rim);
    }
    auto tex = std::make_shared<Texture>(std::move(img), "missing sprite");
    return Sprite::Create(tex, {0, 0, float(n), float(n)}, {0.5f, 0.5f}, float(n), "missing sprite");
}

SpritePtr MakeWhite() {
    auto tex = std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}), "white square");
    return Sprite::Create(tex, {0, 0, 1, 1}, {0.5f, 0.5f}, 1, "white square");
}

}  // namespace

SpriteResolver::SpriteResolver() : placeholder_(MakePlaceholder()), white_(MakeWhite()) {}

int SpriteResolver::LoadSheets(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && name.starts_with("_")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".sheet") files.push_back(it->path().string());
    }
    if (ec) Log::Warning("render: could not list the sprite sheets in \"" + folder + "\" (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const std::string& f : files)
        if (!library_.LoadSheetFile(f)) ++bad;
    cache_.clear();
    return bad;
}

SpritePtr SpriteResolver::Find(const std::string& name) const {
    // The sheet is the longest leading part naming a loaded sheet, so sheet names may hold '/'.
    for (size_t slash = name.rfind('/'); slash != std::string::npos && slash > 0; slash = name.rfind('/', slash - 1)) {
        if (const PixelArtSheet* sheet = library_.FindSheet(name.substr(0, slash)))
            if (SpritePtr s = sheet->Find(name.substr(slash + 1))) return s;
    }
    return nullptr;
}

const SpritePtr& SpriteResolver::Resolve(const std::string& name, std::string_view what, std::string_view objectName) {
    if (name.empty()) return none_;
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    SpritePtr s = Find(name);
    if (!s) {
        ++missing_;
        std::string user(what);
        if (!objectName.empty()) user += " of \"" + std::string(objectName) + "\"";
        Log::Warning("render: no sprite \"" + name + "\" (used by " + user + "); drawing a placeholder");
        s = placeholder_;
    }
    return cache_.emplace(name, std::move(s)).first->second;
}

const SpritePtr& SpriteResolver::ResolveTile(const std::string& sheet, const std::string& name) {
    if (name.empty()) return none_;
    // '\n' cannot be in a name, so the key cannot collide with a plain sprite name.
    const std::string key = sheet + '\n' + name;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    SpritePtr s;
    if (const PixelArtSheet* sh = library_.FindSheet(sheet)) s = sh->Find(name);
    if (!s) s = Find(name);
    if (!s) {
        ++missing_;
        Log::Warning("render: no tile sprite for the tile \"" + name + "\" (looked for \"" + sheet + "/" + name +
                     "\" and \"" + name + "\"); drawing a placeholder");
        s = placeholder_;
    }
    return cache_.emplace(key, std::move(s)).first->second;
}

}  // namespace pel
