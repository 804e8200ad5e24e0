#pragma once
// Turns a parsed pixel-art document into one texture holding all its frames, and sprites addressing them.
// SpriteLibrary finds sprites across sheets by "sheet/frame" ("robot/idle/0").
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/render/pixel_art_parser.h"
#include "core/render/sprite.h"

namespace pel {

struct PixelArtSheet {
    std::string name;
    TexturePtr texture;
    std::map<std::string, SpritePtr> sprites;  // by frame name
    std::vector<std::string> frameOrder;       // as written in the file

    SpritePtr Find(const std::string& frame) const;
};

// Packs every frame (with a 1-pixel border of repeated edge pixels, so tiles do not show seams when the
// view is scaled) into one texture named after the sheet.
PixelArtSheet BuildPixelArtSheet(const PixelArtDocument& doc);

class SpriteLibrary {
public:
    // Loads a sheet file; every error is logged (file and line). Returns false when the file had errors
    // (the frames that were fine are still added). A sheet of the same name replaces the old one.
    bool LoadSheetFile(const std::string& path);
    void AddSheet(PixelArtSheet sheet);
    // Loads every "*.sheet" under a folder (sorted by path), skipping sub-folders whose name starts with '_'
    // (examples, work in progress). Returns the number of files with errors.
    int LoadFolder(const std::string& folder);

    // "sheet/frame"; null (with one warning per name) when missing.
    SpritePtr Find(const std::string& path) const;
    const PixelArtSheet* FindSheet(const std::string& name) const;
    std::vector<std::string> sheetNames() const;

private:
    std::map<std::string, PixelArtSheet> sheets_;
    mutable std::set<std::string> warned_;
};

}  // namespace pel
