// The JSON layer under the save and settings files: floats survive a round trip bit for bit, the nesting
// limit counts only real brackets, hostile text is refused without harm, and a record read that fails
// leaves the record as it was.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>
#include <string>

#include "core/json.h"

namespace pel {
namespace {

// Checks ParseJson, DumpJson and ReadRecord by their results alone: the value that comes back, the
// yes or no, and the error text. The first tests send documents through writing and parsing, and
// the last reads parsed JSON into a small struct through its from_json.
TEST(JsonRecord, FloatsReadBackToTheSameFloat) {
    // Picks the edges of the type: the largest finite value, the smallest normal and subnormal
    // ones, negative zero, and fractions with no exact binary form.
    const float values[] = {0.1f, 1.1f, 1.f / 3.f, -2.5f, 16777217.f, 123456.789f, 3.4028235e38f,
                            FLT_MIN, std::numeric_limits<float>::denorm_min(), -0.f, 0.3f * 3};
    for (float v : values) {
        SCOPED_TRACE(v);
        Json doc = Json::object();
        doc["walkSpeed"] = v;
        doc["list"] = Json::array({v});
        Json back;
        std::string error;
        ASSERT_TRUE(ParseJson(DumpJson(doc), back, error)) << error;
        // Bits are compared because == would take -0.f and 0.f for the same value.
        EXPECT_EQ(std::bit_cast<uint32_t>(back["walkSpeed"].get<float>()), std::bit_cast<uint32_t>(v));
        EXPECT_EQ(std::bit_cast<uint32_t>(back["list"][0].get<float>()), std::bit_cast<uint32_t>(v));
    }
}

TEST(JsonRecord, TheNestingLimitCountsOnlyBracketsOutsideText) {
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } rows[] = {
        {"at the limit", nested(8), true},
        {"one past the limit", nested(9), false},
        {"brackets inside a text", R"({"id": ")" + std::string(50, '[') + R"("})", true},
        {"an escaped quote does not end the text", R"({"id": "say \"[[[[[[[[[[\" twice"})", true},
        {"a backslash before the closing quote", R"({"a": "\\", "b": [[[[[[[[[]]]]]]]]]})", false},
        {"empty", "", false},
        {"only spaces", " \r\n\t ", false},
        {"invalid UTF-8 in a text", "{\"id\": \"\xc3\x28\"}", false},
        {"a lone surrogate escape", R"({"id": "\ud800"})", false},
        {"trailing garbage", R"({"a": 1} x)", false},
    };
    // In the row with a backslash before the closing quote, the text ends after two backslashes. A
    // scan that took that quote for an escaped one would miss the deep brackets that follow.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json j;
        std::string error;
        // The limit passed is 8, so eight nested arrays parse and nine are refused.
        EXPECT_EQ(ParseJson(row.text, j, error, 8), row.ok) << error;
        if (!row.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(JsonRecord, WritingTextThatIsNotUtf8DoesNotThrow) {
    Json doc = Json::object();
    doc["id"] = std::string("level\xff\xfe");
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(doc));
    Json back;
    std::string error;
    ASSERT_TRUE(ParseJson(text, back, error)) << "what is written can be read again: " << error;
    // Only the readable start is compared, which leaves open what stands in for the two bad bytes.
    EXPECT_EQ(back["id"].get<std::string>().substr(0, 5), "level");
}

struct Speeds {
    int walk = 3;
    std::string name = "default";
};
// Both members are optional: an absent key leaves the field alone, and an unknown key is never
// looked at. A wrong type throws out of get_to.
void from_json(const Json& j, Speeds& s) {
    // Read member by member, so a wrong type further down comes after earlier members were taken.
    if (j.contains("walk")) j.at("walk").get_to(s.walk);
    if (j.contains("name")) j.at("name").get_to(s.name);
}

TEST(JsonRecord, AFailedRecordReadLeavesTheRecordAsItWas) {
    Speeds s;
    std::string error;
    ASSERT_TRUE(ReadRecord(Json::parse(R"({"walk": 5, "unknown": true})"), s, error)) << error;
    EXPECT_EQ(s.walk, 5);
    EXPECT_EQ(s.name, "default") << "a missing member keeps its value";
    // walk would already be 9 when the number in name throws, so ReadRecord must keep the
    // half-filled result away from s.
    EXPECT_FALSE(ReadRecord(Json::parse(R"({"walk": 9, "name": 12})"), s, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.walk, 5) << "nothing of a half-read record is kept";
    EXPECT_EQ(s.name, "default");
}

}  // namespace
}  // namespace pel
