#include "core/json.h"

#include <cstdio>

namespace pel {
namespace {

std::string Hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, digits == 2 ? "\\x%02X" : "\\u%04X", value);
    return buf;
}

// Length of the UTF-8 sequence at `i` and its code point; 0 when the bytes there are not UTF-8.
size_t Utf8At(std::string_view s, size_t i, unsigned& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    size_t len = 0;
    if (c < 0x80) return cp = c, 1;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane are not UTF-8 either.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Marks that take no room on screen: a message showing them raw would look like it names something else.
bool Invisible(unsigned cp) {
    return cp == 0xFEFF || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x2069) || (cp >= 0x80 && cp < 0xA0) || cp == 0xAD;
}

// Whether the byte at `offset` lies inside a quoted text.
bool InsideString(std::string_view text, size_t offset) {
    bool inString = false;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (inString) {
            if (text[i] == '\\') ++i;
            else if (text[i] == '"') inString = false;
        } else if (text[i] == '"') {
            inString = true;
        }
    }
    return inString;
}

// What is wrong at the byte where the reader stopped, in words.
std::string Describe(std::string_view text, size_t offset) {
    if (offset >= text.size()) return "the text ends before the document is complete";
    const bool quoted = InsideString(text, offset);
    unsigned cp = 0;
    const size_t len = Utf8At(text, offset, cp);
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (len == 0) return "byte " + Hex(byte, 2) + " is not UTF-8 text";
    if (cp == 0xFEFF) return "an invisible byte-order mark (\\uFEFF) stands where it does not belong";
    if (cp < 0x20 || cp == 0x7F)
        return quoted ? "control character " + Hex(cp, 2) + " inside quoted text must be written as an escape"
                      : "unexpected control character " + Hex(cp, 2);
    return std::string("unexpected ") + (quoted ? "character " : "") + "'" + PrintableText(text.substr(offset, len)) + "'";
}

std::string Placed(std::string_view file, std::string_view text, size_t offset, const std::string& words) {
    const TextPlace at = PlaceOf(text, offset);
    std::string place = std::to_string(at.line) + ":" + std::to_string(at.column);
    return file.empty() ? "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + words
                        : std::string(file) + ":" + place + ": " + words;
}

}  // namespace

TextPlace PlaceOf(std::string_view text, size_t offset) {
    TextPlace at;
    size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (; i < offset && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++at.column;  // continuation bytes belong to the character before them
        }
    }
    return at;
}

std::string PrintableText(std::string_view text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        if (chars++ == maxChars) {
            out += "...";
            break;
        }
        unsigned cp = 0;
        const size_t len = Utf8At(text, i, cp);
        if (len == 0) {
            out += Hex(static_cast<unsigned char>(text[i]), 2);
            ++i;
        } else if (cp < 0x20 || cp == 0x7F) {
            out += Hex(cp, 2);
            i += len;
        } else if (Invisible(cp)) {
            out += Hex(cp, 4);
            i += len;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth, std::string_view file) {
    size_t firstNonSpace = text.find_first_not_of(" \t\r\n");
    if (firstNonSpace == std::string_view::npos) {
        error = std::string(file) + (file.empty() ? "" : ": ") + "the file is empty";
        return false;
    }
    // The parser keeps its own stack, but a depth limit keeps memory and later walks bounded.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                error = Placed(file, text, i, "nesting deeper than " + std::to_string(maxDepth) + " levels");
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts the characters read, the one the reader stopped at included.
        const size_t offset = e.byte > 0 ? size_t(e.byte) - 1 : 0;
        error = Placed(file, text, offset, Describe(text, offset));
        return false;
    } catch (const nlohmann::json::exception&) {
        error = Placed(file, text, 0, "the text is not a JSON document");
        return false;
    }
}

std::string DumpJson(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace pel
