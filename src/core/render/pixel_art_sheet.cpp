/*
 * Packs the frames of a parsed document into one atlas texture, cuts a sprite from it for each
 * frame, and keeps the sheets in a library by name. LoadFolder collects the files and hands each
 * to LoadSheetFile, which parses, builds and adds a sheet. Sprites are then looked up by a path of
 * sheet name, slash and frame name. Parse errors are logged, and the frames that survived are
 * still used.
 */
#include "core/render/pixel_art_sheet.h"

#include <algorithm>
#include <filesystem>

#include "core/log.h"
#include "core/render/rect_packer.h"

namespace pel {

SpritePtr PixelArtSheet::Find(const std::string& frame) const {
    auto it = sprites.find(frame);
    return it == sprites.end() ? nullptr : it->second;
}

PixelArtSheet BuildPixelArtSheet(const PixelArtDocument& doc) {
    PixelArtSheet sheet;
    sheet.name = doc.name;
    std::vector<Vec2i> sizes;
    // Same order as doc.frames, so index i means the same frame in sizes, in pack.origins and in
    // both loops below.
    for (const PixelArtFrame& f : doc.frames) sizes.push_back({f.pixels.width(), f.pixels.height()});
    const int pad = 1;
    PackResult pack = PackRects(sizes, pad);
    Image atlas(pack.size.x, pack.size.y);
    for (size_t i = 0; i < doc.frames.size(); ++i) {
        const Image& px = doc.frames[i].pixels;
        // The origin is the frame's own top-left pixel. The ring begins one pixel before it, so
        // the packer must leave that room.
        const Vec2i o = pack.origins[i];
        // Frame plus its padding ring, each padding pixel a copy of the nearest edge pixel.
        for (int y = -pad; y < px.height() + pad; ++y)
            for (int x = -pad; x < px.width() + pad; ++x)
                atlas.Set(o.x + x, o.y + y,
                          px.Get(std::clamp(x, 0, px.width() - 1), std::clamp(y, 0, px.height() - 1)));
    }
    sheet.texture = std::make_shared<Texture>(std::move(atlas), doc.name);
    // Taken from the pack result because the atlas image has been moved into the texture. In an
    // atlas 64 high, a frame 16 high at o.y = 1 gets its bottom edge at 64 - 17 = 47.
    const float atlasH = float(pack.size.y);
    for (size_t i = 0; i < doc.frames.size(); ++i) {
        const PixelArtFrame& f = doc.frames[i];
        const Vec2i o = pack.origins[i];
        // Texture space counts rows from the bottom.
        Rect rect{float(o.x), atlasH - float(o.y + f.pixels.height()), float(f.pixels.width()), float(f.pixels.height())};
        SpritePtr s = Sprite::Create(sheet.texture, rect, f.pivot, f.pixelsPerUnit, doc.name + "/" + f.name);
        s->border = f.border;
        sheet.sprites[f.name] = s;
        // Records the order of the frames in the file, alongside the lookup by name.
        sheet.frameOrder.push_back(f.name);
    }
    return sheet;
}

bool SpriteLibrary::LoadSheetFile(const std::string& path) {
    PixelArtDocument doc = LoadPixelArtFile(path);
    for (const std::string& e : doc.errors) Log::Error("sprites: " + e);
    // A sheet with errors is still added if at least one frame survived, and an empty one if it
    // had no errors. The result is false after any error, so false does not mean that nothing was
    // loaded.
    if (!doc.frames.empty() || doc.ok()) AddSheet(BuildPixelArtSheet(doc));
    return doc.ok();
}

void SpriteLibrary::AddSheet(PixelArtSheet sheet) {
    // Copied first, because the next line moves the sheet that holds the name.
    std::string name = sheet.name;
    // A sheet of the same name is replaced whole; frames are not merged.
    sheets_[name] = std::move(sheet);
}

// Returns how many sheet files had errors. A folder that cannot be listed only causes a warning
// and does not add to the count.
int SpriteLibrary::LoadFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Folders starting with '_' hold examples and work in progress, never the game's own sprites (their
        // sheets may share names with shipped ones).
        if (it->is_directory() && it->path().filename().string().rfind('_', 0) == 0) {
            // Keeps the iterator from descending; the loop's increment then moves on to the next
            // sibling.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".sheet") files.push_back(it->path().string());
    }
    if (ec) Log::Warning("sprites: could not list \"" + folder + "\" (" + ec.message() + ")");
    // Directory order is unspecified, so sorting makes it predictable which of two sheets with the
    // same name wins: the one loaded last.
    std::sort(files.begin(), files.end());
    int bad = 0;
    for (const std::string& f : files)
        if (!LoadSheetFile(f)) ++bad;
    return bad;
}

// For "ui/icons/heart" it tries frame "heart" in sheet "ui/icons", then frame "icons/heart" in
// sheet "ui". A sheet that lacks the frame does not end the search.
SpritePtr SpriteLibrary::Find(const std::string& path) const {
    // The sheet is the longest leading part naming a loaded sheet, so sheet names may hold '/'.
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/', slash - 1)) {
        auto it = sheets_.find(path.substr(0, slash));
        if (it != sheets_.end())
            if (SpritePtr s = it->second.Find(path.substr(slash + 1))) return s;
        if (slash == 0) break;
    }
    // Each missing path is logged once, so a lookup repeated every frame does not flood the log.
    if (warned_.insert(path).second) Log::Warning("sprites: no sprite \"" + path + "\"");
    return nullptr;
}

const PixelArtSheet* SpriteLibrary::FindSheet(const std::string& name) const {
    auto it = sheets_.find(name);
    // Null for an unknown name, without the warning that Find gives.
    return it == sheets_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::sheetNames() const {
    std::vector<std::string> n;
    for (const auto& [k, v] : sheets_) n.push_back(k);
    return n;
}

}  // namespace pel
