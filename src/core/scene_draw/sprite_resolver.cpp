/*
 * Turns sprite names into sprites and remembers each answer, failures included, so drawing can ask
 * every frame. A plain name is tried as a frame of a loaded sheet and then as a whole picture
 * file; a reference with a cut goes straight to the picture file, and a tile name tries its
 * layer's sheet before the general sheet search. When these find nothing, the miss is counted and
 * logged and the placeholder is stored under the same key, which keeps later requests quiet. Load
 * the sheets before resolving, or clear the cache afterwards, because a remembered miss is not
 * looked up again.
 */
#include "core/scene_draw/sprite_resolver.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/log.h"

namespace pel {

namespace {

// Sixteen pixels at 16 pixels per unit make the placeholder one world unit wide, with the pivot at
// its centre.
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
    // With an error code the iterator reports failure instead of throwing. An error ends the walk,
    // but the files found up to then are still loaded below.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && name.starts_with("_")) {
            // Must come before the increment, which would otherwise step into the folder.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".sheet") files.push_back(it->path().string());
    }
    if (ec) Log::Warning("render: could not list the sprite sheets in \"" + folder + "\" (" + ec.message() + ")");
    // Directory order is unspecified, so sorting makes the load order the same from run to run.
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const std::string& f : files)
        if (!library_.LoadSheetFile(f)) ++bad;
    // Names that missed before may exist in the new sheets. Cuts and pictures depend only on
    // picture files, so they are kept. References returned earlier by the name and tile lookups
    // end here.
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

TexturePtr SpriteResolver::Picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    TexturePtr tex;
    // Names come from content; a name that climbs out of the content folder is not a picture of the game.
    const bool safe = name.find("..") == std::string::npos && !name.starts_with('/');
    if (!pictureRoot_.empty() && safe) {
        const std::string path = pictureRoot_ + "/" + name + ".png";
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            Image img = Image::LoadPng(path);  // reports a broken file itself
            if (!img.empty()) tex = std::make_shared<Texture>(std::move(img), name);
        }
    }
    // A null texture is stored too, so a file that is absent or unreadable is tried once per name
    // until ClearCache.
    return pictures_.emplace(name, std::move(tex)).first->second;
}

SpritePtr SpriteResolver::WholePicture(const std::string& name) {
    TexturePtr tex = Picture(name);
    if (!tex) return nullptr;
    const Rect whole{0, 0, float(tex->width()), float(tex->height())};
    // At 16 pixels per unit, a 32 by 16 picture comes out 2 units wide and 1 high.
    return Sprite::Create(tex, whole, {0.5f, 0.5f}, 16, name);
}

// The returned reference may point into a vector that grows with each new cut of the same picture,
// so copy the pointer if it must survive another call.
const SpritePtr& SpriteResolver::Resolve(const SpriteRef& ref, std::string_view what, std::string_view objectName) {
    if (!ref.hasCut()) return Resolve(ref.name, what, objectName);
    if (ref.name.empty()) return none_;
    // Asked every frame for every preview on the map: found by name, then by the cut, without building a key.
    const SpriteCut& c = ref.cut;
    std::vector<std::pair<SpriteCut, SpritePtr>>& cuts = cuts_[ref.name];
    for (const auto& [cut, sprite] : cuts)
        if (cut == c) return sprite;
    SpritePtr s;
    if (TexturePtr tex = Picture(ref.name)) {
        // The cut never reaches outside the picture.
        const float w = float(tex->width()), h = float(tex->height());
        const float x0 = std::clamp(c.rect.x, 0.f, w), y0 = std::clamp(c.rect.y, 0.f, h);
        // Using x0 as the lower bound turns a negative width into zero. In a picture 32 wide, a
        // cut at x 24 of width 16 keeps 8 pixels; one at x 40 keeps none and falls through to the
        // placeholder.
        const float x1 = std::clamp(c.rect.x + c.rect.width, x0, w), y1 = std::clamp(c.rect.y + c.rect.height, y0, h);
        if (x1 > x0 && y1 > y0) s = Sprite::Create(tex, {x0, y0, x1 - x0, y1 - y0}, c.pivot, c.pixelsPerUnit, ref.name);
    }
    if (!s) {
        ++missing_;
        std::string user(what);
        if (!objectName.empty()) user += " of \"" + std::string(objectName) + "\"";
        Log::Warning("render: no picture \"" + ref.name + "\" to cut (used by " + user + "); drawing a placeholder");
        s = placeholder_;
    }
    return cuts.emplace_back(c, std::move(s)).second;
}

const SpritePtr& SpriteResolver::Resolve(const std::string& name, std::string_view what, std::string_view objectName) {
    if (name.empty()) return none_;
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    SpritePtr s = Find(name);
    if (!s) s = WholePicture(name);
    if (!s) {
        ++missing_;
        std::string user(what);
        if (!objectName.empty()) user += " of \"" + std::string(objectName) + "\"";
        Log::Warning("render: no sprite \"" + name + "\" (used by " + user + "); drawing a placeholder");
        s = placeholder_;
    }
    // Map entries stay put when the table grows, so this reference holds until the cache is
    // cleared.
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
    // Only sheets are searched here; unlike Resolve, a tile name never falls back to a picture
    // file.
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
