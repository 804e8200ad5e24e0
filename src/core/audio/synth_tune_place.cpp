/*
 * Finds the line of a JSON member by walking the raw text along a path. Tokens cuts the text into
 * a flat list with byte offsets, LineOfJsonPath goes one level down for each part of the path,
 * using SkipValue to step over siblings, and WithTuneLine puts the line into an error message. A
 * path that leads nowhere gives 0, and the message then stays as it was.
 */
#include "core/audio/synth_tune_place.h"

#include <cstddef>
#include <vector>

namespace pel {
namespace {

// The text is a view into the source, so tokens are valid only as long as that source is. Escapes
// in a string are left undecoded.
struct Token {
    char kind;            // '"' string, or the punctuation character itself, or 'v' for any other value
    std::string_view text;  // a string's content
    size_t offset;
};

// Splits JSON text (with // and /* */ comments) into the tokens the path search needs.
std::vector<Token> Tokens(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '"') {
            const size_t start = i++;
            while (i < s.size() && s[i] != '"') i += s[i] == '\\' ? 2 : 1;
            // A backslash steps over two characters, so an escaped quote does not end the string.
            // If it is the last character, i lands past the end, hence the min.
            out.push_back({'"', s.substr(start + 1, std::min(i, s.size()) - start - 1), start});
            ++i;
        } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',') {
            out.push_back({c, {}, i++});
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else {
            const size_t start = i;
            while (i < s.size() && std::string_view(" \t\r\n,:]}[{\"/").find(s[i]) == std::string_view::npos) ++i;
            out.push_back({'v', {}, start});
        }
    }
    return out;
}

// Index just past the value that starts at token k.
size_t SkipValue(const std::vector<Token>& t, size_t k) {
    if (k >= t.size()) return k;
    // A plain value is a single token. For a list or object the depth finds the matching bracket:
    // in [1, [2]] it goes 1, 2, 1, 0.
    if (t[k].kind != '{' && t[k].kind != '[') return k + 1;
    int depth = 0;
    for (; k < t.size(); ++k) {
        if (t[k].kind == '{' || t[k].kind == '[') ++depth;
        else if ((t[k].kind == '}' || t[k].kind == ']') && --depth == 0) return k + 1;
    }
    return k;
}

}  // namespace

int LineOfJsonPath(std::string_view text, std::string_view path) {
    const std::vector<Token> t = Tokens(text);
    size_t k = 0;  // token where the current value starts
    size_t p = 0;
    bool found = false;
    while (p < path.size()) {
        if (path[p] == '[') {
            const size_t close = path.find(']', p);
            if (close == std::string_view::npos || k >= t.size() || t[k].kind != '[') return 0;
            size_t index = 0;
            for (size_t d = p + 1; d < close; ++d) index = index * 10 + size_t(path[d] - '0');
            // Steps inside the list, then over index values and their commas: "order[2]" in ["a",
            // "b", "c"] passes "a" and "b" and stops at "c".
            ++k;
            for (size_t n = 0; n < index && k < t.size(); ++n) {
                k = SkipValue(t, k);
                if (k < t.size() && t[k].kind == ',') ++k;
            }
            p = close + 1;
        } else {
            if (path[p] == '.') ++p;
            size_t end = path.find_first_of(".[", p);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view key = path.substr(p, end - p);
            if (k >= t.size() || t[k].kind != '{') return 0;
            // Walk the object's members at its own depth.
            size_t m = k + 1;
            bool hit = false;
            // Here m is at a key, its colon at m + 1 and its value at m + 2. Skipping whole values
            // keeps the keys of nested objects from matching.
            while (m + 1 < t.size() && t[m].kind == '"' && t[m + 1].kind == ':') {
                if (t[m].text == key) {
                    k = m + 2;
                    hit = true;
                    break;
                }
                m = SkipValue(t, m + 2);
                if (m < t.size() && t[m].kind == ',') ++m;
            }
            if (!hit) return 0;
            p = end;
        }
        found = true;
    }
    if (!found || k >= t.size()) return 0;
    int line = 1;
    for (size_t i = 0; i < t[k].offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

std::string WithTuneLine(const std::string& message, std::string_view source, std::string_view text) {
    const std::string head = std::string(source) + ": ";
    if (message.rfind(head, 0) != 0 || message.compare(head.size(), 5, "line ") == 0) return message;
    // The path ends at the first ": " after the source, so "song: patterns.a.lead: step 3: ..."
    // yields "patterns.a.lead".
    const size_t colon = message.find(": ", head.size());
    if (colon == std::string::npos) return message;
    const int line = LineOfJsonPath(text, std::string_view(message).substr(head.size(), colon - head.size()));
    if (line <= 0) return message;
    return head + "line " + std::to_string(line) + ": " + message.substr(head.size());
}

}  // namespace pel
