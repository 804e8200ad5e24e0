#pragma once
// JSON for plain records (save files, settings): members keep their declaration order, unknown members
// are ignored on reading and missing ones keep their defaults. Reading is defensive: hostile text (deep
// nesting, invalid UTF-8, wrong types) is reported, never crashes.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pel {

using Json = nlohmann::ordered_json;

// Parses text; empty text counts as a failure. Nesting deeper than maxDepth is refused before parsing.
bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = 64);

// Pretty-printed (4 spaces); invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpJson(const Json& j, int indent = 4);

// Reads a record from JSON, leaving missing members at their current values; false on wrong types.
template <class T>
bool ReadRecord(const Json& j, T& out, std::string& error) {
    try {
        T value = out;
        from_json(j, value);
        out = std::move(value);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace pel
