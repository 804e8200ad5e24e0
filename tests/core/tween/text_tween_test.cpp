/*
 * Checks text that is typed over an older text, first as a pure function of a character count and
 * then as a tween on a label. TypedText combines the target and start texts at a given count; the
 * tween tests let time choose that count and read the label after Advance. Easing is linear, so
 * the characters shown follow directly from elapsed time.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tween/text_typing.h"
#include "tween_fixture.h"

namespace pel {
namespace {

class TweenTyping : public TweenFixture {
protected:
    Tween TypeTo(std::string target, float duration) {
        return m.ToText([this] { return label; }, [this](const std::string& s) { label = s; }, std::move(target),
                        duration)
            .SetEase(Ease::Linear)
            .SetTarget(&label);
    }
    std::string label;
};

// The first k characters of the target are followed by whatever the start text has beyond its own
// first k. A short target therefore needs the count to run on to the longer length: XYZ over
// abcdefgh still shows fgh at 5 and is clean at 8.
TEST(TweenTypingText, TypesOverTheOldTextFromTheLeft) {
    struct Case {
        const char* target;
        const char* start;
        size_t k;
        const char* shown;
    } cases[] = {
        {"Hello", "", 2, "He"},
        {"XYZ", "abcdefgh", 2, "XYcdefgh"},
        {"XYZ", "abcdefgh", 5, "XYZfgh"},
        {"XYZ", "abcdefgh", 8, "XYZ"},
        {"    ", "Caption", 3, "   tion"},  // blanking a caption clears it from the left
        {"h\xC3\xA9llo", "", 2, "h\xC3\xA9"},       // é is one character
        {"<b>Hi</b>!", "", 1, "<b>H"},         // tags have no width
        {"<b>Hi</b>", "", 2, "<b>Hi</b>"},     // closing tags arrive with the last character
        {"a < b", "", 3, "a <"},               // a lone '<' is a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedText(TypingText(c.target, true), TypingText(c.start, true), c.k), c.shown)
            << c.target << " over " << c.start << " at " << c.k;
    }
    // With the flag off, tags are plain characters and use up the count.
    EXPECT_EQ(TypedText(TypingText("<b>Hi</b>", false), TypingText("", false), 2), "<b");
}

TEST_F(TweenTyping, ForwardsThenBackwardsToTheStartText) {
    label = "Hi";
    Tween t = TypeTo("Hello there", 1).SetAutoKill(false);
    // Half of 11 characters is 5.5, and the partial character is not shown. On the way back, 0.25
    // s gives 2.75, hence two.
    m.Advance(0.5f);
    EXPECT_EQ(label, "Hello");
    m.Advance(0.5f);
    EXPECT_EQ(label, "Hello there");
    EXPECT_TRUE(t.IsActive());
    t.PlayBackwards();
    m.Advance(0.75f);
    EXPECT_EQ(label, "He");
    m.Advance(0.5f);
    EXPECT_EQ(label, "Hi");
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTyping, ReversingMidwayUntypesFromThePointReached) {
    Tween t = TypeTo("abcdefghij", 1).SetAutoKill(false);
    m.Advance(0.3f);
    EXPECT_EQ(label, "abc");
    t.PlayBackwards();
    m.Advance(0.1f);
    EXPECT_EQ(label, "ab");
    m.Advance(1);
    EXPECT_EQ(label, "");
}

TEST_F(TweenTyping, SpeedBasedOnTheTargetLength) {
    label = "old text that is longer";
    Tween t = TypeTo("fifteen letters", 75).SetSpeedBased();
    m.Advance(0.1f);
    // The 15 characters of the target at 75 a second give 0.2 s; the 23 of the old text do not
    // count, although they are gone by the end. The duration is read after an Advance because it
    // is measured when the tween starts.
    EXPECT_FLOAT_EQ(t.Duration(), 0.2f);
    m.Advance(0.1f);
    EXPECT_EQ(label, "fifteen letters");

    Tween clear = TypeTo("", 10).SetSpeedBased();  // taking away 15 characters at 10 a second
    m.Advance(0.5f);
    EXPECT_FLOAT_EQ(clear.Duration(), 1.5f);
}

TEST_F(TweenTyping, KilledByLabelLeavesTheTextWhereItWas) {
    TypeTo("abcdefghij", 1);
    m.Advance(0.45f);
    m.KillTweensOf(&label);
    m.Advance(1);
    EXPECT_EQ(label, "abcd");
}

}  // namespace
}  // namespace pel
