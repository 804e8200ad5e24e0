#pragma once
// Looks up enum values in fixed name tables, for the key, controller and action names.
#include <cctype>
#include <optional>
#include <span>
#include <string_view>

namespace pel::input_detail {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Index of the name in the table, or none. Case-insensitive when asked.
inline std::optional<int> FindName(std::span<const std::string_view> table, std::string_view name,
                                   bool ignoreCase) {
    for (size_t i = 0; i < table.size(); ++i)
        if (ignoreCase ? EqualsIgnoreCase(table[i], name) : table[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace pel::input_detail
