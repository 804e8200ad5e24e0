// Every message reaches the listeners with its kind, and a listener can neither stop the game by throwing
// nor loop for ever by logging.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/log.h"

namespace pel {
namespace {

// Registers listeners on the static Log and compares what they hear with what the history keeps.
// Since Log is shared by the whole program, listeners go through Listen, which notes their ids,
// and TearDown removes them and restores the switches.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearHistory();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // The listeners capture locals of the test body, so none may stay registered once it has
        // ended. An id the test has already removed is removed again here, which has to be
        // harmless.
        for (int id : ids) Log::RemoveListener(id);
        // One test ends with logging switched off, which would silence whatever runs after it.
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(true);
        Log::ClearHistory();
    }
    // emplace_back returns the stored element, so the id is both kept for TearDown and handed to
    // the caller.
    int Listen(Log::Listener l) { return ids.emplace_back(Log::AddListener(std::move(l))); }
    std::vector<int> ids;
};

TEST_F(LogTest, ListenersSeeEveryMessageWithItsKind) {
    std::vector<std::pair<LogType, std::string>> seen;
    const int id = Listen([&](const std::string& text, const std::string&, LogType type) { seen.push_back({type, text}); });
    Log::Info("Level loaded");
    Log::Warning("No sound slot");
    Log::Error("Cannot save");
    Log::Write(LogType::Exception, "Exception in OnUpdate: boom");
    EXPECT_EQ(seen, (std::vector<std::pair<LogType, std::string>>{{LogType::Log, "Level loaded"},
                                                                 {LogType::Warning, "No sound slot"},
                                                                 {LogType::Error, "Cannot save"},
                                                                 {LogType::Exception, "Exception in OnUpdate: boom"}}));
    Log::RemoveListener(id);
    Log::Info("after");
    EXPECT_EQ(seen.size(), 4u) << "a removed listener hears nothing more";
    // The four messages above plus "after", which went to the history although its listener was
    // gone.
    EXPECT_EQ(Log::History().size(), 5u) << "the history keeps every message";

    Log::SetEnabled(false);
    Log::Error("dropped");
    EXPECT_EQ(Log::History().size(), 5u) << "switched off, messages go nowhere";
}

TEST_F(LogTest, AListenerThatThrowsOrLogsDoesNotHarmTheCaller) {
    int heardByLast = 0;
    // Registered first, so its throw comes before the other two have had their turn.
    Listen([](const std::string&, const std::string&, LogType) { throw std::runtime_error("label gone"); });
    Listen([](const std::string& text, const std::string&, LogType) {
        // If this warning were passed to the listeners, this one would hear it and log again
        // without end.
        Log::Warning("cannot append \"" + text + "\" to the log file");  // logs for every message it hears
    });
    Listen([&](const std::string&, const std::string&, LogType) { ++heardByLast; });
    ASSERT_NO_THROW(Log::Info("hello"));
    // It hears "hello" only, neither the report of the throw nor the nested warning.
    EXPECT_EQ(heardByLast, 1) << "the listeners after a throwing one still hear the message";
    bool sawThrow = false, sawNested = false;
    for (const auto& m : Log::History()) {
        sawThrow |= m.type == LogType::Exception && m.text.find("label gone") != std::string::npos;
        sawNested |= m.text == "cannot append \"hello\" to the log file";
    }
    EXPECT_TRUE(sawThrow) << "the throw is reported";
    EXPECT_TRUE(sawNested) << "what a listener logs is kept";
    // "hello", the report and the nested warning make three, so the bound leaves room but would
    // still catch a loop.
    EXPECT_LT(Log::History().size(), 10u) << "and is not handed round again";
}

}  // namespace
}  // namespace pel
