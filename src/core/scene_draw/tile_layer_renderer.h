#pragma once
// How a tile layer looks. Every tile of a TileLayer names a tile kind ("ground/1010", "panel"); the drawn
// sprite is the frame of that name in the layer's tile sheet ("tiles/panel"), or, when the sheet has no
// such frame, the sprite the name itself spells out ("blocks/basic"). A name neither way finds draws a
// magenta placeholder tile and is reported once.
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
