/*
 * Splits a string once, at construction, into the byte offsets where its characters end, so that
 * any prefix or remainder is a plain lookup. Head and Tail cut at the same offset, and TypedText
 * joins the head of one text to the tail of another.
 */
#include "core/tween/text_typing.h"

#include <cctype>

namespace pel {
namespace {

// Length of a markup tag starting at i, or 0 when the '<' is just a character.
size_t TagLength(std::string_view s, size_t i) {
    constexpr size_t kLongestTag = 64;
    if (s[i] != '<' || i + 2 >= s.size()) return 0;
    size_t j = i + 1;
    if (j < s.size() && s[j] == '/') ++j;
    if (j >= s.size() || !(std::isalpha(static_cast<unsigned char>(s[j])) || s[j] == '#')) return 0;
    for (; j < s.size() && j - i < kLongestTag; ++j) {
        // A second '<' shows that the first was plain text: in "a<b <b>" only the last three bytes
        // are a tag.
        if (s[j] == '<') return 0;
        if (s[j] == '>') return j - i + 1;
    }
    return 0;
}

size_t CodePointLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // Every path returns at least 1, which keeps the constructor's loop moving on malformed text.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;  // broken sequence: one byte
    }
    return n;
}

}  // namespace

TypingText::TypingText(std::string text, bool richText) : text_(std::move(text)) {
    const std::string_view s = text_;
    size_t i = 0;
    while (i < s.size()) {
        if (richText) {
            if (size_t tag = TagLength(s, i)) {
                i += tag;
                continue;
            }
        }
        i += CodePointLength(s, i);
        // A skipped tag falls inside the range of the next character. "<b>Hi</b>" gives ends 4 and
        // 5, and the line after the loop moves the 5 to 9 to take in the closing tag.
        ends_.push_back(uint32_t(i));
    }
    if (!ends_.empty()) ends_.back() = uint32_t(s.size());
}

size_t TypingText::Offset(size_t k) const {
    if (k == 0) return 0;
    if (k >= ends_.size()) return text_.size();
    return ends_[k - 1];
}

std::string_view TypingText::Head(size_t k) const { return std::string_view(text_).substr(0, Offset(k)); }

std::string_view TypingText::Tail(size_t k) const {
    if (k >= ends_.size()) return {};
    return std::string_view(text_).substr(Offset(k));
}

std::string TypedText(const TypingText& target, const TypingText& start, size_t k) {
    std::string out(target.Head(k));
    out += start.Tail(k);
    return out;
}

}  // namespace pel
