/*
 * Checks the text format for scripted input and what a script does once it drives the input
 * system. Parse turns lines of a frame number and an action into a script that ValueAt can be
 * asked about, or into a list of errors with line numbers. The later tests hand a parsed script to
 * an InputSystem and call BeginFrame with the frame number before they query it. Held values and
 * presses then come out through the same queries that device input uses.
 */
#include "core/input/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/input/input_system.h"

namespace pel {
namespace {

// Uses EXPECT because ASSERT returns without a value and would not compile here. After a failed
// parse the caller therefore goes on with whatever script it got, and the errors are listed in the
// test output.
InputScript ParseOk(std::string_view text) {
    InputScript s;
    std::vector<InputScriptError> errors;
    EXPECT_TRUE(InputScript::Parse(text, "input.txt", s, errors));
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    return s;
}

// Three kinds of line are mixed here. An axis value holds until the next line for that axis, a
// bare button name is a press of one frame, and a button with =1 stays down until its =0. The last
// line ends in \r\n, which must not become part of the value.
TEST(InputScriptParse, ReadsValuesPressesCommentsAndBlankLines) {
    InputScript s = ParseOk(
        "# a walk to the right\n"
        "\n"
        "0 Horizontal=1\n"
        "  3\tVertical = -0.5   # spaces around '=' are fine\n"
        "5 Use\n"
        "5 Open Menu\n"
        "7 Horizontal=+0.25\n"
        "9 Restart=1\n"
        "12 Restart=0\r\n");
    EXPECT_EQ(s.lastFrame(), 12);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Horizontal, 0), 1);
    // The value set on frame 0 still holds, since the next Horizontal line is for frame 7.
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Horizontal, 6), 1);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Horizontal, 7), 0.25f);
    // The last value holds on without limit, far beyond lastFrame(). Before an action's first line
    // the value is 0, as the next check shows.
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Horizontal, 1000), 0.25f);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Vertical, 2), 0);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Vertical, 3), -0.5f);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Use, 4), 0);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Use, 5), 1);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Use, 6), 0);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::OpenMenu, 5), 1);
    // Held from frame 9 up to and including 11; the line for frame 12 takes effect on frame 12
    // itself.
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Restart, 11), 1);
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Restart, 12), 0);
}

// A script without events parses successfully, unlike a file that cannot be opened, which LoadFile
// rejects.
TEST(InputScriptParse, EmptyAndCommentOnlyScriptsAreValid) {
    EXPECT_TRUE(ParseOk("").empty());
    EXPECT_TRUE(ParseOk("# nothing yet\n\n   # still nothing\n").empty());
}

struct BadLine {
    const char* text;
    int line;
    const char* message;
};

class InputScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NamesFileLineAndProblem) {
    const BadLine& c = GetParam();
    InputScript s;
    std::vector<InputScriptError> errors;
    EXPECT_FALSE(InputScript::Parse(c.text, "input.txt", s, errors));
    // Each row contains one fault and must give one error, without follow-up errors. The streamed
    // text tests for an empty list first, as errors[0] would not exist then.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(errors[0].ToString(), "input.txt:" + std::to_string(c.line) + ": " + c.message);
    EXPECT_TRUE(s.empty()) << "a rejected script must not be half-used";
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, InputScriptErrors,
    testing::Values(
        BadLine{"0 Use\n\n# fine so far\n\n\n\n7 Jmup\n", 7, "unknown action 'Jmup'"},
        BadLine{"1 open menu\n", 1, "unknown action 'open menu'"},
        BadLine{"-3 Use\n", 1, "frame '-3' is not a whole number of 0 or more"},
        BadLine{"x Use\n", 1, "frame 'x' is not a whole number of 0 or more"},
        BadLine{"2.5 Use\n", 1, "frame '2.5' is not a whole number of 0 or more"},
        BadLine{"99999999999999999999 Use\n", 1,
                "frame '99999999999999999999' is too large (the last frame a script can name is 1000000000000)"},
        // The frames around a press on the last int64_t frame would overflow.
        BadLine{"9223372036854775807 Use\n", 1,
                "frame '9223372036854775807' is too large (the last frame a script can name is 1000000000000)"},
        BadLine{"1000000000001 Horizontal=1\n", 1,
                "frame '1000000000001' is too large (the last frame a script can name is 1000000000000)"},
        BadLine{"4\n", 1, "frame 4 names no action"},
        BadLine{"4   # only a comment\n", 1, "frame 4 names no action"},
        BadLine{"1 Horizontal=left\n", 1, "value 'left' of 'Horizontal' is not a number"},
        BadLine{"1 Horizontal=\n", 1, "value '' of 'Horizontal' is not a number"},
        BadLine{"1 Horizontal=nan\n", 1, "value 'nan' of 'Horizontal' is not a number"},
        BadLine{"1 Horizontal=0.5x\n", 1, "value '0.5x' of 'Horizontal' is not a number"},
        BadLine{"1 Vertical=1.5\n", 1, "value 1.5 of 'Vertical' lies outside -1..1"},
        BadLine{"1 Use=0.5\n", 1, "'Use' is a button: its value must be 0 or 1"},
        BadLine{"1 Undo=-1\n", 1, "'Undo' is a button: its value must be 0 or 1"},
        BadLine{"1 Horizontal\n", 1, "'Horizontal' is an axis: give it a value, as in 'Horizontal=1'"},
        BadLine{"5 Use\n9 Undo\n3 Restart\n", 3, "frame 3 comes after frame 9 (line 2): frames must not decrease"},
        BadLine{"5 Horizontal=1\n5 Horizontal=0\n", 2, "'Horizontal' is already set on frame 5 (line 1)"},
        BadLine{"5 Use\n5 Use\n", 2, "'Use' is already pressed on frame 5 (line 1)"},
        BadLine{"5 Use\n6 Use\n", 2, "'Use' is pressed on frames 5 and 6: a press needs the button up on the frame before it"},
        BadLine{"2 Use=1\n5 Use\n", 2, "'Use' is pressed on frame 5 while line 1 holds it down, so the press is never seen"},
        BadLine{"2 Use=1\n5 Use=0\n5 Use\n", 3,
                "'Use' is pressed on frame 5 right after line 1 held it down: a press needs the button up on the "
                "frame before it"},
        BadLine{"5 Use\n6 Use=1\n", 1,
                "'Use' is pressed on frame 5 and held from the next frame by line 2: a press needs the button up "
                "on the frame after it"}));

// The button is up again only on the frame after the press, which here lies past the largest frame
// a script may name. The press must still be accepted, and lastFrame() stays at the press itself.
TEST(InputScriptParse, APressOnTheLastFrameAScriptCanNameIsSeenThere) {
    InputScript s;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(InputScript::Parse("1000000000000 Use\n", "input.txt", s, errors));
    EXPECT_EQ(s.ValueAt(Action::Use, InputScript::kMaxFrame), 1.f);
    EXPECT_EQ(s.ValueAt(Action::Use, InputScript::kMaxFrame - 1), 0.f);
    EXPECT_EQ(s.lastFrame(), InputScript::kMaxFrame);
}

TEST(InputScriptParse, ReportsEveryErrorInLineOrder) {
    InputScript s;
    std::vector<InputScriptError> errors;
    EXPECT_FALSE(InputScript::Parse("1 Use\n2 Use\n3 Jmup\n4 Horizontal=7\n", "run/input.txt", s, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[1].ToString(), "run/input.txt:3: unknown action 'Jmup'");
    EXPECT_EQ(errors[2].line, 4);
}

TEST(InputScriptParse, MissingFileIsAnErrorNamingIt) {
    InputScript s;
    std::vector<InputScriptError> errors;
    EXPECT_FALSE(InputScript::LoadFile("/nonexistent/dir/input.txt", s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "/nonexistent/dir/input.txt:0: cannot open the input script: it does not exist");
}

TEST(InputScriptParse, LoadsFromFile) {
    // The process id keeps test runs going on at the same time from sharing one file.
    auto path = std::filesystem::path(testing::TempDir()) /
                ("pel_input_script_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "3 Undo\n";
    InputScript s;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(InputScript::LoadFile(path.string(), s, errors));
    EXPECT_FLOAT_EQ(s.ValueAt(Action::Undo, 3), 1);
    std::filesystem::remove(path);
}

// ---- the script driving the input system ----

struct ScriptedFrame {
    // useDown and useUp are edges and true for one frame; useHeld is the state, which is also true
    // on the frame of the down edge.
    bool useDown, useHeld, useUp;
    float horizontal;
};

TEST(InputScriptActions, FrameByFrame) {
    InputSystem input;
    input.SetScript(std::make_shared<InputScript>(ParseOk(
        "2 Horizontal=-1\n"
        "3 Use\n"
        "5 Horizontal=0.5\n"
        "6 Use=1\n"
        "8 Use=0\n")));
    const ScriptedFrame expected[] = {
        {false, false, false, 0},    // 0
        {false, false, false, 0},    // 1
        {false, false, false, -1},   // 2: held value from here on
        {true, true, false, -1},     // 3: the press
        {false, false, true, -1},    // 4: released on the next frame
        {false, false, false, 0.5f}, // 5
        {true, true, false, 0.5f},   // 6
        {false, true, false, 0.5f},  // 7: still held, no new edge
        {false, false, true, 0.5f},  // 8
        {false, false, false, 0.5f}, // 9
    };
    // Runs the frames one after another without a gap, because a press can be missed when frames
    // are skipped, as the last test shows.
    for (int f = 0; f < int(std::size(expected)); ++f) {
        input.BeginFrame(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        const ScriptedFrame& e = expected[f];
        EXPECT_EQ(input.GetButtonDown(kPlayerZero, "Use"), e.useDown);
        EXPECT_EQ(input.GetButton(kPlayerZero, "Use"), e.useHeld);
        EXPECT_EQ(input.GetButtonUp(kPlayerZero, "Use"), e.useUp);
        EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), e.horizontal);
    }
}

TEST(InputScriptActions, PressIsTheSameForEveryReaderAndBothPlayers) {
    InputSystem input;
    input.SetScript(std::make_shared<InputScript>(ParseOk("1 Quit\n1 Open Menu\n")));
    // Frame 1 is the first frame begun here, and its press still counts as an edge even though
    // frame 0 never ran.
    input.BeginFrame(1);
    InputPlayer first = input.GetPlayer(kPlayerZero), second = input.GetPlayer(kPlayerZero);
    EXPECT_TRUE(first.GetButtonDown("Quit"));
    EXPECT_TRUE(second.GetButtonDown("Quit")) << "a second reader in the same frame must see the same edge";
    EXPECT_TRUE(input.GetButtonDown(kSystemPlayer, "Quit"));
    EXPECT_TRUE(input.GetButtonDown(kSystemPlayer, "Open Menu"));
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Open Menu"));
    input.BeginFrame(2);
    // The reader obtained during frame 1 answers for the current frame, so it need not be fetched
    // again after BeginFrame.
    EXPECT_FALSE(first.GetButtonDown("Quit"));
    EXPECT_TRUE(input.GetButtonUp(kSystemPlayer, "Quit"));
}

TEST(InputScriptActions, SkippedFramesKeepHeldValuesButLoseTheirPresses) {
    InputSystem input;
    input.SetScript(std::make_shared<InputScript>(ParseOk("2 Use\n3 Vertical=1\n")));
    input.BeginFrame(0);
    input.BeginFrame(4);  // frames 1 to 3 never ran
    // Use was down on frame 2 only and is up again by frame 4. Vertical was set on frame 3 and is
    // a held value, so it is still 1.
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, Action::Use));
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, Action::Vertical), 1);
}

}  // namespace
}  // namespace pel
