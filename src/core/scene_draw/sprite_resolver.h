#pragma once
// Sprite names ("sheet/frame") to sprites, for drawing every frame: each name is looked up once and
// remembered. A name that finds nothing is reported once and drawn as the placeholder, a magenta tile
// with a dark rim, so a missing or misspelt frame shows on screen instead of leaving a hole.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/render/pixel_art_sheet.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class SpriteResolver {
public:
    SpriteResolver();

    // Loads every "*.sheet" below the folder, skipping folders whose name starts with '_' (examples and
    // scratch). Returns the number of files with errors (each reported with its file and line).
    int LoadSheets(const std::string& folder);
    SpriteLibrary& library() { return library_; }

    // The sprite of a name; the placeholder when there is none (reported once per name, naming who
    // asked: `what` of the object `objectName`, e.g. "the sprite renderer" of "Block A"). Null for an
    // empty name.
    const SpritePtr& Resolve(const std::string& name, std::string_view what = "a sprite renderer",
                             std::string_view objectName = {});
    // The same for a reference that may cut part of a picture file (see sprite_ref.h).
    const SpritePtr& Resolve(const SpriteRef& ref, std::string_view what = "a sprite renderer",
                             std::string_view objectName = {});
    // Where picture files are read from: "<root>/<name>.png". Without one, only sheets are searched.
    void SetPictureRoot(std::string root) { pictureRoot_ = std::move(root); }
    // A tile's sprite: the frame `name` of `sheet`, else the sprite `name` spells out, else the placeholder
    // (reported once per sheet and name).
    const SpritePtr& ResolveTile(const std::string& sheet, const std::string& name);
    // The sprite of a name, or null; never reports.
    SpritePtr Find(const std::string& name) const;

    bool IsPlaceholder(const Sprite* s) const { return s == placeholder_.get(); }
    const SpritePtr& placeholder() const { return placeholder_; }
    // A white square one world unit wide (plain particles and interface rectangles).
    const SpritePtr& white() const { return white_; }
    int missingCount() const { return missing_; }
    // Forgets every lookup (after sheets were reloaded).
    void ClearCache() {
        cache_.clear();
        cuts_.clear();
        pictures_.clear();
    }

private:
    // The picture file of a name as a texture, read once; null (reported once) when it cannot be read.
    TexturePtr Picture(const std::string& name);
    SpritePtr WholePicture(const std::string& name);

    SpriteLibrary library_;
    std::string pictureRoot_;
    std::unordered_map<std::string, TexturePtr> pictures_;  // null entries: files that could not be read
    std::unordered_map<std::string, SpritePtr> cache_;
    std::unordered_map<std::string, std::vector<std::pair<SpriteCut, SpritePtr>>> cuts_;  // by picture name
    SpritePtr placeholder_, white_, none_;
    int missing_ = 0;
};

}  // namespace pel
