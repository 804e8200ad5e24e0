#pragma once
// How a tile layer looks. Every tile of a TileLayer names a tile kind ("ground/1010", "panel"); the drawn
// sprite is the frame of that name in the layer's tile sheet ("tiles/panel"), or, when the sheet has no
// such frame, the sprite the name itself spells out ("blocks/basic"). A name neither way finds draws a
// magenta placeholder tile and is reported once.
//
// Edge-matched kinds: when the sheet has no frame of the bare name but has all sixteen "name/URDL" frames
// (digits up, right, down, left; 1 where the same kind goes on across that side), each tile draws the
// variant that matches its neighbours in the layer, so a block of "ground" gets its rims and corners.
//
// A layer without this component draws from the "tiles" sheet, untinted, at sorting order 0.
#include <string>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class TileLayerRenderer : public Component {
public:
    static constexpr const char* kDefaultSheet = "tiles";

    std::string tileSheet = kDefaultSheet;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
};

}  // namespace pel
