#pragma once
// JSON for plain records (save files, settings): members keep their declaration order, unknown members
// are ignored on reading and missing ones keep their defaults. Reading is defensive: hostile text (deep
// nesting, invalid UTF-8, wrong types) is reported, never crashes.
//
// Messages are the game's own words with the place, "save1.json:3:14: unexpected '}'", never the JSON
// library's exception text, and any text from the file in them is shown with its control bytes, invalid
// UTF-8 and invisible marks written out (PrintableText).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pel {

using Json = nlohmann::ordered_json;

// Parses text; empty text counts as a failure. Nesting deeper than maxDepth is refused before parsing.
// The error names the line and column, after `file` and a colon when a file is given.
bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = 64, std::string_view file = {});

// Pretty-printed (4 spaces); invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpJson(const Json& j, int indent = 4);

// Text from a file made fit for a message: control bytes, bytes that are not UTF-8 and invisible marks
// (a byte-order mark, zero-width and direction marks) become \xNN or \uNNNN; at most `maxChars` are kept.
std::string PrintableText(std::string_view text, size_t maxChars = 80);

// 1-based line and column (in characters) of a byte offset; a byte-order mark at the start takes no column.
struct TextPlace {
    size_t line = 1, column = 1;
};
TextPlace PlaceOf(std::string_view text, size_t offset);

// Reads a record from JSON, leaving missing members at their current values; false on wrong types.
template <class T>
bool ReadRecord(const Json& j, T& out, std::string& error) {
    try {
        T value = out;
        from_json(j, value);
        out = std::move(value);
        return true;
    } catch (const nlohmann::json::exception&) {
        error = "a member is missing its value or holds a value of the wrong kind";
        return false;
    }
}

}  // namespace pel
