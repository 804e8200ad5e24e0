#pragma once
// How a typing tween cuts text into characters. A character is one UTF-8 code point; with rich text on, a
// markup tag such as <color=#ff0> or </b> has no width and travels with the character after it (tags at the
// very end travel with the last character), so typing never shows half a tag.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

class TypingText {
public:
    TypingText() = default;
    TypingText(std::string text, bool richText);

    size_t Count() const { return ends_.size(); }
    const std::string& Text() const { return text_; }
    // The first k characters, and everything from character k on.
    std::string_view Head(size_t k) const;
    std::string_view Tail(size_t k) const;

private:
    size_t Offset(size_t k) const;  // byte offset where character k begins
    std::string text_;
    std::vector<uint32_t> ends_;  // byte offset just past character i
};

// The label at k of n characters, n = max(target.Count(), start.Count()): target's first k characters followed
// by start's characters from k on. At k = n it is exactly the target.
std::string TypedText(const TypingText& target, const TypingText& start, size_t k);

}  // namespace pel
