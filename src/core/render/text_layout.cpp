#include "core/render/text_layout.h"

#include <cmath>

#include <algorithm>

namespace pel {
namespace {

struct Char {
    char c;
    Color color;
    int index;  // visible index, -1 for line breaks
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a colour tag at text[i] ('<'); returns its length, 0 when it is not one.
size_t ReadTag(std::string_view text, size_t i, bool& closing, Color& color) {
    std::string_view rest = text.substr(i);
    if (rest.starts_with("</color>")) {
        closing = true;
        return 8;
    }
    if (!rest.starts_with("<color=#")) return 0;
    size_t end = rest.find('>');
    if (end == std::string_view::npos) return 0;
    std::string_view hex = rest.substr(8, end - 8);
    // Any other digit count is not a tag, and the caller then treats the '<' as ordinary text.
    if (hex.size() != 6 && hex.size() != 8) return 0;
    float v[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        const int hi = Hex(hex[2 * k]), lo = Hex(hex[2 * k + 1]);
        if (hi < 0 || lo < 0) return 0;
        // ff8000 gives 1, 0.502 and 0; with six digits alpha stays 1.
        v[k] = float(hi * 16 + lo) / 255.f;
    }
    closing = false;
    color = {v[0], v[1], v[2], v[3]};
    return end + 1;
}

std::vector<Char> Decode(std::string_view text, const TextSettings& s) {
    std::vector<Char> out;
    std::vector<Color> stack{s.color};
    int visible = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (s.richText && c == '<') {
            bool closing = false;
            Color col;
            if (size_t n = ReadTag(text, i, closing, col)) {
                if (closing) {
                    // The label colour at the bottom stays, so an unmatched closing tag is
                    // swallowed without effect.
                    if (stack.size() > 1) stack.pop_back();
                } else {
                    // Tag colours replace the label colour but keep its alpha, so fading a label fades its tags.
                    stack.push_back({col.r, col.g, col.b, col.a * s.color.a});
                }
                i += n;
                continue;
            }
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        // Spaces take an index too, and the numbering runs on across line breaks.
        out.push_back({c, stack.back(), c == '\n' ? -1 : visible});
        if (c != '\n') ++visible;
        ++i;
    }
    return out;
}

struct Line {
    size_t begin, end;  // [begin, end) into chars, trailing spaces excluded from width
    int width;          // font pixels
};

int RunWidth(const BitmapFont& f, const std::vector<Char>& cs, size_t b, size_t e) {
    // Trailing spaces do not count towards a line's width.
    while (e > b && cs[e - 1].c == ' ') --e;
    int w = 0;
    for (size_t i = b; i < e; ++i) w += f.Get(cs[i].c).advance;
    // The gap after the last glyph comes off: three advances of 6 with spacing 1 give 17. An empty
    // run stays 0 instead of going negative.
    return e > b ? w - f.spacing() : 0;
}

// Greedy wrapping, where pen is the x at which character i would start. With every advance 6,
// every width 5 and a limit of 17, "ab cd" reaches 'c' at pen 18; 18 + 5 is too wide, so the line
// is cut at the space and 'c' starts the next one at 0.
std::vector<Line> BreakLines(const BitmapFont& f, const std::vector<Char>& cs, int maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    auto push = [&](size_t b, size_t e) { lines.push_back({b, e, RunWidth(f, cs, b, e)}); };
    size_t i = 0;
    size_t lastSpace = SIZE_MAX;
    int pen = 0;
    while (i < cs.size()) {
        const char c = cs[i].c;
        if (c == '\n') {
            push(start, i);
            start = ++i;
            lastSpace = SIZE_MAX;
            pen = 0;
            continue;
        }
        const Glyph& g = f.Get(c);
        if (c == ' ') lastSpace = i;
        // Tests the glyph's width, not its advance, since the gap after it need not fit. i > start
        // keeps at least one character on a line however narrow the limit, without which the retry
        // below would never end.
        if (maxWidth > 0 && c != ' ' && i > start && pen + g.width > maxWidth) {
            // Break at the last space of this line, or inside a word too long for a line of its own.
            size_t cut = (lastSpace != SIZE_MAX && lastSpace > start) ? lastSpace : i;
            push(start, cut);
            start = cut;
            while (start < cs.size() && cs[start].c == ' ') ++start;
            lastSpace = SIZE_MAX;
            pen = 0;
            for (size_t k = start; k < i; ++k) pen += f.Get(cs[k].c).advance;
            continue;  // re-test the same character on the new line
        }
        pen += g.advance;
        ++i;
    }
    // Runs even with nothing left, so empty text gives one empty line and a final line break adds
    // another.
    push(start, cs.size());
    return lines;
}

}  // namespace

TextLayout LayoutText(const BitmapFont& font, std::string_view text, const TextSettings& s) {
    TextLayout out;
    const std::vector<Char> chars = Decode(text, s);
    const float upp = s.unitsPerPixel > 0 ? s.unitsPerPixel : 1.f;
    const int maxWidthPx = s.maxWidth > 0 ? std::max(1, int(std::floor(s.maxWidth / upp + 1e-4f))) : 0;
    const std::vector<Line> lines = BreakLines(font, chars, maxWidthPx);
    const int lineStep = std::max(1, int(std::lround(float(font.lineHeight()) * s.lineSpacing)));

    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int boxWidthPx = maxWidthPx > 0 ? maxWidthPx : widest;
    const int heightPx = lines.empty() ? 0 : int(lines.size() - 1) * lineStep + font.cellHeight();
    out.lineCount = int(lines.size());
    for (const Char& c : chars)
        if (c.index >= 0) out.characterCount = c.index + 1;

    // Box: x in [0, box width], y in [-height, 0]; then moved so the pivot lands on the origin.
    // Whole font pixels here too: a centred box of odd width would otherwise put every glyph edge half a
    // font pixel off the grid, and at one screen pixel per font pixel columns would drop out.
    const float ox = -std::floor(s.pivot.x * float(boxWidthPx) + 0.5f) * upp;
    const float oy = std::floor((1.f - s.pivot.y) * float(heightPx)) * upp;
    out.width = float(widest) * upp;
    out.height = float(heightPx) * upp;
    out.bounds = {ox, oy - float(heightPx) * upp, float(boxWidthPx) * upp, float(heightPx) * upp};

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        int x = 0;
        // Whole font pixels, so centred text stays on the art grid.
        if (s.align == TextAlign::Center) x = (boxWidthPx - l.width) / 2;
        else if (s.align == TextAlign::Right) x = boxWidthPx - l.width;
        const int top = -int(li) * lineStep;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Char& c = chars[i];
            const Glyph& g = font.Get(c.c);
            if (g.ink && (s.maxVisibleCharacters < 0 || c.index < s.maxVisibleCharacters)) {
                TextGlyph tg;
                tg.local = {ox + float(x) * upp, oy + float(top - font.cellHeight()) * upp, float(g.width) * upp,
                            float(font.cellHeight()) * upp};
                tg.texture = g.rect;
                tg.color = c.color;
                tg.index = c.index;
                out.glyphs.push_back(tg);
            }
            x += g.advance;
        }
    }
    return out;
}

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool closing = false;
        Color col;
        if (text[i] == '<')
            if (size_t n = ReadTag(text, i, closing, col)) {
                i += n;
                continue;
            }
        out.push_back(text[i++]);
    }
    return out;
}

// Agrees with characterCount from LayoutText when rich text is on.
int CountVisibleCharacters(std::string_view text) {
    int n = 0;
    for (char c : StripRichTextTags(text))
        if (c != '\n' && c != '\r') ++n;
    return n;
}

}  // namespace pel
