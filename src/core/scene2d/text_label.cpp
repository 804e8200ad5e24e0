/*
 * Registers the label's data fields and measures its text, with the installed font metrics when
 * there are any and otherwise with a count of fixed-size cells after the colour tags are removed.
 */
#include "core/scene2d/text_label.h"

#include <algorithm>

namespace pel {

PEL_REGISTER_COMPONENT(TextLabel) {
    type.Field("text", &TextLabel::text);
    type.Field("color", &TextLabel::color);
    type.Field("alignment", &TextLabel::alignment);
    type.Field("pixelSize", &TextLabel::pixelSize);
    type.Field("maxWidth", &TextLabel::maxWidth);
    type.Field("sortingOrder", &TextLabel::sortingOrder);
}

std::string StripColorTags(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 7, "<color=") == 0) {
            size_t end = s.find('>', i);
            // An opening tag with no '>' is kept as ordinary text.
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
        }
        if (s.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        out += s[i++];
    }
    return out;
}

// "ab\nabc" has 2 lines and a longest line of 3, so 18 x 16 font pixels, or 2.25 x 2 at a
// pixelSize of 0.125. Empty text still has the height of one line.
Vec2 EstimateTextSize(const std::string& text, float pixelSize) {
    std::string plain = StripColorTags(text);
    int lines = 1, longest = 0, cur = 0;
    for (char c : plain) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else {
            ++cur;
        }
    }
    longest = std::max(longest, cur);
    return {float(longest * 6) * pixelSize, float(lines * 8) * pixelSize};
}

Vec2 TextLabel::PreferredSize() const {
    if (measure) return measure(*this);
    return EstimateTextSize(text, drawPixelSize());
}

}  // namespace pel
