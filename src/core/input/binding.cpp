/*
 * Converts bindings to and from text made of an optional sign, a kind, a colon and a name. Both
 * directions must agree on the kind words and name tables for a written binding to read back.
 */
#include "core/input/binding.h"

namespace pel {

std::string BindingToText(const Binding& b) {
    // Only the sign of the scale is written, so a scale of -0.5 reads back as -1.
    std::string out = b.scale < 0 ? "-" : "";
    switch (b.source) {
        case Binding::Source::Key: out += "key:"; out += KeyName(b.key()); break;
        case Binding::Source::GamepadButton: out += "button:"; out += GamepadButtonName(b.button()); break;
        case Binding::Source::GamepadAxis: out += "axis:"; out += GamepadAxisName(b.axis()); break;
    }
    return out;
}

std::optional<Binding> BindingFromText(std::string_view text, std::string& error) {
    float scale = 1;
    // A plus sign is accepted but BindingToText doesn't write one. For "-key:NAME" the scale
    // becomes -1 and "key:NAME" is left to split.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        scale = text[0] == '-' ? -1.f : 1.f;
        text.remove_prefix(1);
    }
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "'" + std::string(text) + "' is not of the form key:NAME, button:NAME or axis:NAME";
        return std::nullopt;
    }
    std::string_view kind = text.substr(0, colon), name = text.substr(colon + 1);
    if (kind == "key") {
        // An unknown name falls out of its branch with error set, down to the shared empty return.
        if (auto k = KeyFromName(name)) return Binding::OfKey(*k, scale);
        error = "unknown key '" + std::string(name) + "'";
    } else if (kind == "button") {
        if (auto b = GamepadButtonFromName(name)) return Binding::OfButton(*b, scale);
        error = "unknown controller button '" + std::string(name) + "'";
    } else if (kind == "axis") {
        if (auto a = GamepadAxisFromName(name)) return Binding::OfAxis(*a, scale);
        error = "unknown controller axis '" + std::string(name) + "'";
    } else {
        error = "unknown binding kind '" + std::string(kind) + "' (key, button or axis)";
    }
    return std::nullopt;
}

}  // namespace pel
