// The shipped game writes its log: each headless run over the same data folder appends its two header
// lines and its messages to "log".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/binary_runner.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

TEST(ShippedLog, EveryRunOfTheGameAppendsItsHeadersAndMessages) {
    TempDir dir("pellimor-shipped-log");
    const fs::path data = dir / "data";
    WriteText(data / "settings.json", R"({"settingsInt": [{"key": "walkSpeed", "value": 12}]})");
    for (int run = 0; run < 2; ++run) {
        BinaryRun r = RunBinary({"--headless", "--frames", "5", "--data-dir", data.string()}, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string log = ReadText(data / "log");
    size_t headers = 0;
    for (size_t at = log.find("----- LOG -----"); at != std::string::npos; at = log.find("----- LOG -----", at + 1)) ++headers;
    EXPECT_EQ(headers, 2u) << log;
    EXPECT_EQ(log.rfind("\n\n----------------------------- LOG -----------------------------\n", 0), 0u) << log;
    EXPECT_NE(log.find("\"walkSpeed\": 12 is beyond 0..8; read as 8\n\t\tWarning: \n"), std::string::npos) << log;
}

}  // namespace
}  // namespace pel::test
