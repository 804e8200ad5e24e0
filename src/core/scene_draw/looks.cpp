/*
 * Matches a loosely written look name against the shader's built-in list and returns the list's
 * own spelling: " sprite DITHER " gives "Sprite Dither".
 */
#include "core/scene_draw/looks.h"

#include <cctype>

#include "core/render/shader.h"

namespace pel {

std::string FindLookName(std::string_view name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    if (name.empty()) return "Sprite";
    // Lengths are compared first, so a mere prefix such as "Wat" never matches, and the inner loop
    // can index both strings.
    for (const std::string& look : Shader::BuiltInNames()) {
        if (look.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < look.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(look[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return look;
    }
    return {};
}

}  // namespace pel
