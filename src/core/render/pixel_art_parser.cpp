/*
 * Turns pixel-art text into a document of frames with a line-by-line state machine. Parser::Line
 * sends each trimmed line to header, palette or grid handling according to mode_. BeginFrame
 * starts a frame from the current document defaults, Row collects its text, and EndFrame turns the
 * rows into pixels and appends the frame. Errors are gathered in the document without stopping,
 * and a frame with an error is read to its end but not added, so one pass reports problems in
 * later frames too.
 */
#include "core/render/pixel_art_parser.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace pel {

// The pointer refers into frames, so it is lost once that vector grows or the document goes away.
const PixelArtFrame* PixelArtDocument::Find(std::string_view frameName) const {
    for (const PixelArtFrame& f : frames)
        if (f.name == frameName) return &f;
    return nullptr;
}

namespace {

// Carriage returns count as blanks because files are read in binary mode and getline removes only
// the newline.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Header and palette lines may end in a "; comment". The quoted glyph name of "frame ';'" is not one.
std::string_view StripComment(std::string_view s) {
    // For "frame ';' pivot 0 0 ; note" the opening quote is at 6 and the closing one at 8, so the
    // search starts at 9 and finds the real comment.
    size_t from = 0;
    if (s.starts_with("frame")) {
        size_t q = s.find('\'');
        if (q != std::string_view::npos && q + 2 < s.size() && s[q + 2] == '\'') from = q + 3;
    }
    size_t c = s.find(';', from);
    return c == std::string_view::npos ? s : Trim(s.substr(0, c));
}

// Runs of blanks never produce empty tokens; a blank string gives an empty list.
std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ParseFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    // The whole token must be used up: "16px" fails because parsing stops at the p. In that case
    // out has already been written, so callers must go by the return value.
    return r.ec == std::errc() && r.ptr == e;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(const std::string& s, Rgba8& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts opaque and stays so for the six-digit form, which fills only three bytes:
    // "#ff8000" becomes 255, 128, 0, 255.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        const int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = uint8_t(hi * 16 + lo);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string Stem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, not the last, so "icons.big.sheet" gives "icons".
    size_t dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

class Parser {
public:
    // Keeps a view of the text and a reference to the extra keys, so both must outlive the parser.
    Parser(std::string_view text, const std::string& source, const std::vector<std::string>& extra)
        : text_(text), extra_(extra) {
        doc_.source = source;
        doc_.name = Stem(source);
    }

    PixelArtDocument Run() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        int lineNo = 0;
        while (std::getline(in, raw)) {
            ++lineNo;
            Line(Trim(raw), lineNo);
        }
        // The last frame may reach the end of the text with no blank line to close it.
        EndFrame();
        // Moves the document out, so a parser is good for one Run.
        return std::move(doc_);
    }

private:
    enum class Mode { Header, Palette, Grid };

    void Error(int line, const std::string& msg) { doc_.errors.push_back(doc_.source + ":" + std::to_string(line) + ": " + msg); }

    void Line(std::string_view s, int n) {
        if (s.empty()) {
            // A blank line closes a grid but leaves palette mode on, so palette entries may be
            // spaced out.
            if (mode_ == Mode::Grid) EndFrame();
            return;
        }
        // Tested before the grid check, so a comment line may stand between pixel rows.
        if (s.front() == ';') return;
        // Rows never hold blanks, so a "frame ..." line also ends the rows above it.
        if (mode_ == Mode::Grid && s.starts_with("frame ")) EndFrame();
        // Rows skip comment stripping and the keyword checks: a header line directly below the
        // rows, with no blank line between, is read as pixels.
        if (mode_ == Mode::Grid) {
            Row(s, n);
            return;
        }
        s = StripComment(s);
        std::vector<std::string> tok = Split(s);
        // A token is sure to exist: the line is trimmed, not empty and does not start with ';', so
        // its first character survives StripComment.
        const std::string& key = tok[0];
        if (mode_ == Mode::Palette && key.size() == 1) {
            PaletteEntry(tok, n);
            return;
        }
        // Reaching this point in palette mode means the key is longer than one character, which
        // ends the palette.
        mode_ = Mode::Header;
        if (key == "palette") {
            if (tok.size() != 1) Error(n, "\"palette\" takes no values; list the colours on the lines below it");
            // The mode changes even after the error above, so the entries below are not each
            // reported as unknown lines.
            mode_ = Mode::Palette;
        } else if (key == "sheet") {
            if (tok.size() != 2) Error(n, "\"sheet\" needs one name");
            else doc_.name = tok[1];
        } else if (key == "pixels-per-unit") {
            float v = 0;
            if (tok.size() != 2 || !ParseFloat(tok[1], v) || v <= 0) Error(n, "\"pixels-per-unit\" needs one positive number");
            else doc_.pixelsPerUnit = v;
        } else if (key == "pivot") {
            Vec2 p;
            // Parsed into a temporary so that a bad line leaves the default unchanged. The new
            // default applies to frames that start later.
            if (ParsePivot(tok, 1, p, n)) doc_.pivot = p;
        } else if (key == "frame") {
            // Passes the text, not the tokens, because splitting would break a quoted blank such
            // as "frame ' '".
            BeginFrame(s, n);
        } else if (std::find(extra_.begin(), extra_.end(), key) != extra_.end()) {
            // A repeated key replaces the earlier values and line number.
            doc_.properties[key] = {std::vector<std::string>(tok.begin() + 1, tok.end()), n};
        } else {
            Error(n, "unknown line \"" + std::string(s) + "\"" +
                         (key.size() == 1 ? " (palette entries go below a \"palette\" line)" : ""));
        }
    }

    bool ParsePivot(const std::vector<std::string>& tok, size_t at, Vec2& out, int n) {
        if (at + 2 > tok.size() || !ParseFloat(tok[at], out.x) || !ParseFloat(tok[at + 1], out.y)) {
            Error(n, "\"pivot\" needs two numbers (0 0 is the bottom-left, 1 1 the top-right)");
            return false;
        }
        return true;
    }

    void PaletteEntry(const std::vector<std::string>& tok, int n) {
        const char k = tok[0][0];
        Rgba8 c;
        if (k == '.' || k == ';' || k == '\'') {
            Error(n, std::string("'") + k + "' cannot be a palette key ('.' is always transparent)");
        } else if (tok.size() != 2 || !ParseHexColor(tok[1], c)) {
            Error(n, std::string("palette entry '") + k + "' needs one colour as #rrggbb or #rrggbbaa");
        } else {
            // The cast keeps the index within 0 to 255 where char is signed. A key may be set
            // again; finished frames keep their old colour, as EndFrame has already resolved their
            // pixels.
            palette_[uint8_t(k)] = c;
            hasKey_[uint8_t(k)] = true;
        }
    }

    void BeginFrame(std::string_view s, int n) {
        frame_ = PixelArtFrame{};
        frame_.line = n;
        frame_.pivot = doc_.pivot;
        frame_.pixelsPerUnit = doc_.pixelsPerUnit;
        // Cleared by any error in the frame's header or rows; EndFrame then drops the frame.
        frameOk_ = true;
        rows_.clear();
        std::string_view rest = Trim(s.substr(5));
        // A quoted single character names a glyph: 'A', ' ', '''.
        if (rest.size() >= 3 && rest[0] == '\'' && rest[2] == '\'') {
            // The quotes stay part of the name, so this frame is looked up as "'A'", not "A".
            frame_.name = std::string(rest.substr(0, 3));
            rest = rest.substr(3);
        } else {
            std::vector<std::string> t = Split(rest);
            if (t.empty()) {
                Error(n, "\"frame\" needs a name");
                frameOk_ = false;
            } else {
                frame_.name = t[0];
                rest = rest.substr(rest.find(t[0]) + t[0].size());
            }
        }
        std::vector<std::string> opt = Split(rest);
        for (size_t i = 0; i < opt.size();) {
            if (opt[i] == "pivot") {
                if (!ParsePivot(opt, i + 1, frame_.pivot, n)) frameOk_ = false;
                // Skips the keyword and two values even when they are bad, so those values are not
                // reported again as unknown options.
                i += 3;
            } else if (opt[i] == "border") {
                float v[4];
                // The keyword plus four values must fit, which also keeps the reads below inside
                // the list.
                bool ok = i + 5 <= opt.size();
                for (int k = 0; ok && k < 4; ++k) ok = ParseFloat(opt[i + 1 + size_t(k)], v[k]) && v[k] >= 0;
                if (!ok) {
                    Error(n, "\"border\" needs four pixel counts: left bottom right top");
                    frameOk_ = false;
                } else {
                    frame_.border = {v[0], v[1], v[2], v[3]};
                }
                i += 5;
            } else if (opt[i] == "pixels-per-unit") {
                float v = 0;
                if (i + 1 >= opt.size() || !ParseFloat(opt[i + 1], v) || v <= 0) {
                    Error(n, "\"pixels-per-unit\" needs one positive number");
                    frameOk_ = false;
                } else {
                    frame_.pixelsPerUnit = v;
                }
                i += 2;
            } else {
                Error(n, "unknown frame option \"" + opt[i] + "\" (options: pivot, border, pixels-per-unit)");
                frameOk_ = false;
                ++i;
            }
        }
        // Only finished frames are searched, so a name whose earlier frame was dropped may be used
        // again.
        if (!frame_.name.empty() && doc_.Find(frame_.name)) {
            Error(n, "frame \"" + frame_.name + "\" is defined twice");
            frameOk_ = false;
        }
        // Entered even after a bad header, so that the rows below are taken as this frame's and
        // not as unknown header lines.
        mode_ = Mode::Grid;
    }

    void Row(std::string_view s, int n) {
        // The first row sets the width that the others must match.
        if (!rows_.empty() && s.size() != rows_.front().size()) {
            Error(n, "row is " + std::to_string(s.size()) + " pixels wide but frame \"" + frame_.name + "\" started with " +
                         std::to_string(rows_.front().size()));
            frameOk_ = false;
        }
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c != '.' && !hasKey_[uint8_t(c)]) {
                Error(n, std::string("column ") + std::to_string(i + 1) + ": '" + c + "' is not in the palette");
                frameOk_ = false;
                // One report per row is enough; further unknown characters in it are not listed.
                break;
            }
        }
        // Stores a copy, since the view points into the line buffer that Run reuses. Faulty rows
        // are kept too, so the frame is not also reported as having no rows.
        rows_.emplace_back(s);
    }

    void EndFrame() {
        // Does nothing outside a grid, so Run can call it at the end whether or not a blank line
        // has closed the last frame.
        if (mode_ != Mode::Grid) return;
        mode_ = Mode::Header;
        if (rows_.empty()) {
            Error(frame_.line, "frame \"" + frame_.name + "\" has no pixel rows");
            return;
        }
        if (!frameOk_) return;
        // All rows are equally long here, because a mismatch would have cleared frameOk_.
        const int w = int(rows_.front().size()), h = int(rows_.size());
        frame_.pixels = Image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char c = rows_[size_t(y)][size_t(x)];
                frame_.pixels.Set(x, y, c == '.' ? Rgba8{} : palette_[uint8_t(c)]);
            }
        doc_.frames.push_back(std::move(frame_));
    }

    std::string_view text_;
    const std::vector<std::string>& extra_;
    PixelArtDocument doc_;
    Mode mode_ = Mode::Header;
    // Indexed by the key's byte value; hasKey_ tells a defined colour from an empty slot.
    Rgba8 palette_[256] = {};
    bool hasKey_[256] = {};
    PixelArtFrame frame_;
    bool frameOk_ = true;
    std::vector<std::string> rows_;
};

}  // namespace

PixelArtDocument ParsePixelArt(std::string_view text, const std::string& source, const std::vector<std::string>& extraKeys) {
    return Parser(text, source, extraKeys).Run();
}

PixelArtDocument LoadPixelArtFile(const std::string& path, const std::vector<std::string>& extraKeys) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        PixelArtDocument d;
        d.source = path;
        d.name = Stem(path);
        d.errors.push_back(path + ": file not found");
        return d;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    // The temporary string lives until the call returns, and the document holds its own copies, so
    // nothing points into it afterwards.
    return ParsePixelArt(ss.str(), path, extraKeys);
}

}  // namespace pel
