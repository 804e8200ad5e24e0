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

TEST(JsonRecord, FloatsReadBackToTheSameFloat) {
    // Values that are easily damaged on the way through text: the largest float, the smallest
    // normal and subnormal ones, negative zero, and fractions with no exact binary form. 16777217
    // is 2^24 + 1, which a float cannot represent, so the constant is already rounded before it is
    // written.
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
        // Compares bits because -0.f == 0.f is true, so a plain comparison would not notice a lost
        // sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back["walkSpeed"].get<float>()), std::bit_cast<uint32_t>(v));
        EXPECT_EQ(std::bit_cast<uint32_t>(back["list"][0].get<float>()), std::bit_cast<uint32_t>(v));
    }
}

TEST(JsonRecord, TheNestingLimitCountsOnlyBracketsOutsideText) {
    // nested(2) gives "[[]]".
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json j;
        std::string error;
        // The 8 is the nesting limit. In the row with "\\" the two backslashes are one escaped
        // backslash, so the next quote ends the text and the brackets after it count. In the row
        // with \" the quote is escaped, so its brackets are still inside the text.
        EXPECT_EQ(ParseJson(row.text, j, error, 8), row.ok) << error;
        if (!row.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(JsonRecord, WritingTextThatIsNotUtf8DoesNotThrow) {
    Json doc = Json::object();
    // The bytes FF and FE never occur in valid UTF-8.
    doc["id"] = std::string("level\xff\xfe");
    std::string text;
    ASSERT_NO_THROW(text = DumpJson(doc));
    Json back;
    std::string error;
    ASSERT_TRUE(ParseJson(text, back, error)) << "what is written can be read again: " << error;
    // Compares the first five bytes only, which leaves open what the writer puts in place of the
    // two bad bytes.
    EXPECT_EQ(back["id"].get<std::string>().substr(0, 5), "level");
}

struct Speeds {
    int walk = 3;
    std::string name = "default";
};
// Found by argument-dependent lookup, so it has to stay in the same namespace as Speeds.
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
    // from_json takes walk = 9 first and then fails because 12 is not a string. The record must
    // still have the 5 from the read before, so the 9 may not reach it.
    EXPECT_FALSE(ReadRecord(Json::parse(R"({"walk": 9, "name": 12})"), s, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.walk, 5) << "nothing of a half-read record is kept";
    EXPECT_EQ(s.name, "default");
}

}  // namespace
// A broken file is described in the game's words with its line and column; the library's own exception
// text, raw bytes and invisible marks never reach the message.
TEST(JsonRecord, ParseErrorsNameTheLineAndColumnInPlainWords) {
    // Columns start at 1, and a byte-order mark at the start is not counted: in the row with two
    // marks the second is at column 7. Text that is cut short is reported one past its end, so 11
    // characters give column 12. In the row that is too deep the object is level 1, so the eighth
    // bracket is level 9, at column 9 after the leading space. The literal "1}" stands apart
    // because \xBF would otherwise take the 1 as another hex digit.
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } rows[] = {
        {"a stray comma", "{\n  \"a\": 1,\n}", "save1.json:3:1: unexpected '}'"},
        {"cut short", "{\"a\": [1, 2", "save1.json:1:12: the text ends before the document is complete"},
        {"a word", "{\"a\": yes}", "save1.json:1:7: unexpected 'y'"},
        {"binary bytes", "\x89PNG\r\n", "save1.json:1:1: byte \\x89 is not UTF-8 text"},
        {"a control byte", "{\"a\": \x01}", "save1.json:1:7: unexpected control character \\x01"},
        {"a line break in a text", "{\"a\": \"one\ntwo\"}", "save1.json:1:11: control character \\x0A inside quoted text must be written as an escape"},
        {"a byte-order mark in the middle", "\xEF\xBB\xBF{\"a\": \xEF\xBB\xBF" "1}",
         "save1.json:1:7: an invisible byte-order mark (\\uFEFF) stands where it does not belong"},
        {"a character past the end", "{} \xC3\xA9", "save1.json:1:4: unexpected '\xC3\xA9'"},
        {"too deep", "{\"a\":\n [[[[[[[[[[]]]]]]]]]]}", "save1.json:2:9: nesting deeper than 8 levels"},
        {"empty", "  \n", "save1.json: the file is empty"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json j;
        std::string error;
        EXPECT_FALSE(ParseJson(row.text, j, error, 8, "save1.json"));
        EXPECT_EQ(error, row.error);
    }
    Json j;
    std::string error;
    // Leaves out the limit and the file name; the next check shows that the position is then
    // written out in words.
    EXPECT_TRUE(ParseJson("\xEF\xBB\xBF{\"a\": 1}", j, error)) << "a byte-order mark at the start is fine: " << error;
    EXPECT_FALSE(ParseJson("{", j, error));
    EXPECT_EQ(error, "line 1, column 2: the text ends before the document is complete") << "without a file name";
}

TEST(JsonRecord, TextFromAFileIsMadePrintableForMessages) {
    EXPECT_EQ(PrintableText("walkSpeed"), "walkSpeed");
    EXPECT_EQ(PrintableText("\xEF\xBB\xBFzoom"), "\\uFEFFzoom");
    // The byte 1B starts a terminal control sequence; once escaped, the "[31m" after it is plain
    // text and cannot colour the output.
    EXPECT_EQ(PrintableText("a\x1b[31mred\n"), "a\\x1B[31mred\\x0A");
    // C3 opens a two-byte character, but a space follows it, so it is escaped as a single bad
    // byte.
    EXPECT_EQ(PrintableText("bad \xff\xc3 end"), "bad \\xFF\\xC3 end");
    // Valid characters are judged by whether they can be seen: the accented letter passes
    // unchanged, while the zero-width space is written as its code.
    EXPECT_EQ(PrintableText("caf\xC3\xA9 \xE2\x80\x8B"), "caf\xC3\xA9 \\u200B");
    // The limit applies to the text that is kept; the three dots come on top, so the result is 13
    // characters long.
    EXPECT_EQ(PrintableText(std::string(100, 'x'), 10), std::string(10, 'x') + "...");
}

}  // namespace pel
