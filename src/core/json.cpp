/*
 * Parses JSON text after a cheap bracket scan that bounds its nesting, and writes JSON back as
 * text. Parser exceptions become a false result with a message.
 */
#include "core/json.h"

namespace pel {

bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
    size_t firstNonSpace = text.find_first_not_of(" \t\r\n");
    if (firstNonSpace == std::string_view::npos) {
        error = "empty document";
        return false;
    }
    // The parser keeps its own stack, but a depth limit keeps memory and later walks bounded.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets inside
            // strings stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    try {
        // A failed parse throws before the assignment, so the caller's value stays as it was.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string DumpJson(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace pel
