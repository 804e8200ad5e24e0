// The progress document on its own: what is written, in which order, and what the reader refuses.
#include <string>

#include <gtest/gtest.h>

#include "progress/level_save.h"

namespace pel {
namespace {

// Returns the member names of `o` in the order its iteration gives them. The test below expects
// saveTime, worldMapSelectorPosition, levels, which is not alphabetical, so it passes only while
// Json keeps members in document order; a sorted object type would put levels first.
std::vector<std::string> Keys(const Json& o) {
    std::vector<std::string> k;
    for (auto& [key, v] : o.items()) k.push_back(key);
    return k;
}

// Parses the written text as plain JSON to look at names and layout, then reads the same text
// through SaveFromText, so that a mistake shared by writer and reader cannot hide in the round
// trip.
TEST(SaveDocument, WritesMembersInOrderAndReadsThemBack) {
    Save s;
    s.saveTime = "2026-12-22 21:56:35";
    s.worldMapSelectorPosition = {4, -2, 0};
    // The two entries differ in each member, so values taken from the wrong entry show: the second
    // must read back with isCollectibleCollected true and hintsUsed 3, where the first has false
    // and 0.
    s.levels = {{"first", 1.1f, true, true, false, 0}, {"second", 0.3f, false, false, true, 3}};
    const std::string text = SaveToText(s);
    Json j;
    std::string error;
    ASSERT_TRUE(ParseJson(text, j, error)) << error;
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"saveTime", "worldMapSelectorPosition", "levels"}));
    EXPECT_EQ(Keys(j["worldMapSelectorPosition"]), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Keys(j["levels"][0]), (std::vector<std::string>{"id", "version", "accessibilityTransitionPlayed",
                                                              "isCompleted", "isCollectibleCollected",
                                                              "hintsUsed"}));
    // Pretty-printed: one member per line.
    EXPECT_NE(text.find("\n    \"levels\": [\n"), std::string::npos) << text;

    Save back;
    ASSERT_TRUE(SaveFromText(text, back, error)) << error;
    EXPECT_EQ(back.levels[0].id, "first");
    EXPECT_EQ(back.levels[1].isCollectibleCollected, true);
    EXPECT_EQ(back.levels[1].hintsUsed, 3);
    EXPECT_EQ(back.worldMapSelectorPosition, s.worldMapSelectorPosition);
    // The version is written as a float and reads back to the same float (though it is never used).
    EXPECT_EQ(float(j["levels"][0]["version"].get<double>()), 1.1f);
}

TEST(SaveDocument, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    Save s;
    std::string error;
    ASSERT_TRUE(SaveFromText(R"({"future": {"a": [1, 2]}, "levels": [{"id": "x", "extra": 5}]})", s, error)) << error;
    ASSERT_EQ(s.levels.size(), 1u);
    // hintsUsed is left out of the expected value and so takes the default of the struct, just as
    // the reader must leave it when the document has no such member.
    EXPECT_EQ(s.levels[0], (LevelSave{"x", 0, false, false, false}));
    EXPECT_EQ(s.worldMapSelectorPosition, (Vec3{0, 0, 0}));
    // The same `s` is read into again without a reset. It still holds entry "x" here, so the empty
    // list below shows that a document replaces earlier content instead of adding to it, and that
    // null counts as a missing list.
    ASSERT_TRUE(SaveFromText(R"({"levels": null, "worldMapSelectorPosition": {"y": 6}})", s, error)) << error;
    EXPECT_TRUE(s.levels.empty());
    EXPECT_EQ(s.worldMapSelectorPosition, (Vec3{0, 6, 0}));
    // saveTime and version are never read, so their shape does not matter.
    ASSERT_TRUE(SaveFromText(R"({"saveTime": 12, "levels": [{"id": "v", "version": "new"}]})", s, error)) << error;
}

TEST(SaveDocument, RefusesWhatIsNotASaveDocument) {
    // The 500 brackets on each side balance, so this is well-formed JSON and its depth is what
    // stops the reader. The outermost value is a list as well, but the expected reason is the
    // nesting.
    const std::string deep = std::string(500, '[') + std::string(500, ']');
    const struct {
        const char* name;
        std::string text;
        const char* reason;  // part of the message
    } cases[] = {
        {"empty", "", "empty"},
        {"blank", " \n\t ", "empty"},
        {"truncated", R"({"levels": [{"id": "a", "isComp)", ""},
        {"not an object", "[1, 2, 3]", "not an object"},
        {"text", "\"save\"", "not an object"},
        {"levels not a list", R"({"levels": {"id": "a"}})", "levels is not a list"},
        {"entry not an object", R"({"levels": [3]})", "levels[0] is not an object"},
        {"entry without id", R"({"levels": [{"isCompleted": true}]})", "levels[0].id"},
        {"id not text", R"({"levels": [{"id": 7}]})", "levels[0].id"},
        {"flag as number", R"({"levels": [{"id": "a"}, {"id": "b", "isCompleted": 1}]})", "levels[1].isCompleted"},
        {"flag as text", R"({"levels": [{"id": "a", "isCollectibleCollected": "yes"}]})", "isCollectibleCollected"},
        {"hint count as text", R"({"levels": [{"id": "a", "hintsUsed": "2"}]})", "levels[0].hintsUsed"},
        {"hint count below 0", R"({"levels": [{"id": "a", "hintsUsed": -1}]})", "levels[0].hintsUsed"},
        {"hint count not whole", R"({"levels": [{"id": "a", "hintsUsed": 1.5}]})", "levels[0].hintsUsed"},
        {"position not an object", R"({"worldMapSelectorPosition": [1, 2, 3]})", "worldMapSelectorPosition"},
        {"coordinate as text", R"({"worldMapSelectorPosition": {"x": "1"}})", "worldMapSelectorPosition.x"},
        {"coordinate far out", R"({"worldMapSelectorPosition": {"x": 1e300}})", "out of range"},
        {"coordinate overflowing", R"({"worldMapSelectorPosition": {"z": -1e999}})", ""},
        {"huge integer coordinate", R"({"worldMapSelectorPosition": {"y": 123456789012345678901234567890}})", "out of range"},
        {"deep nesting", deep, "nesting"},
        {"invalid UTF-8", "{\"levels\": [{\"id\": \"a\xff\xfe\"}]}", ""},
    };
    // Paths in the messages count entries from 0: in "flag as number" the bad value sits in the
    // second entry and is named levels[1].isCompleted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Save s;
        // Puts a marker entry in the target before the read. The reader has to check the whole
        // document before it touches the target, or the count below could change.
        s.levels = {{"kept"}};
        std::string error;
        EXPECT_FALSE(SaveFromText(c.text, s, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        ASSERT_EQ(s.levels.size(), 1u) << "a refused document leaves the target alone";
    }
}

}  // namespace
}  // namespace pel
