#pragma once
// Material looks by the names content writes. Content spells them loosely ("sprite", "Sprite Dither"),
// so matching ignores case and surrounding blanks; an empty name is the plain "Sprite".
#include <string>
#include <string_view>

namespace pel {

// The built-in shader name ("Sprite", "Sprite Dither", "Water", "Scrolling UV", "Refraction"), or an
// empty string when the name is none of them.
std::string FindLookName(std::string_view name);

}  // namespace pel
