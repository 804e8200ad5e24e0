#pragma once
// Finding the line of a tune's member from its path ("patterns.a.lead[1]"), so a mistake inside a long
// song names the line an author has to look at, not only the member.
#include <string>
#include <string_view>

namespace pel {

// The 1-based line where the member at path starts in the JSON text, or 0 when it cannot be found.
int LineOfJsonPath(std::string_view text, std::string_view path);

// "source: path: message" becomes "source: line N: path: message". Messages that already name a line, or
// whose path cannot be found, come back as they are.
std::string WithTuneLine(const std::string& message, std::string_view source, std::string_view text);

}  // namespace pel
