/*
 * Holds a long text and joins its lines on request; a non-empty text wins over lines.
 */
#include "ui/text_data.h"

namespace pel {

PEL_REGISTER_ASSET(TextData) {
    type.Field("text", &TextData::text);
    type.Field("lines", &TextData::lines);
}

std::string TextData::Text() const {
    if (!text.empty() || lines.empty()) return text;
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines only, with none at the end.
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace pel
