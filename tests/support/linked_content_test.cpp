// The linked content folder must never write through its links into the shipped content.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/linked_content.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

// Opening "scenes" makes it a real folder in which boot.scene is a link of its own. Write removes
// that link before it opens the output stream; otherwise the stream would follow the link and
// overwrite the shipped file, which the last check rules out.
TEST(LinkedContent, WritingAShippedFileReplacesItsLinkAndLeavesTheShippedFileAlone) {
    const std::string shipped = LinkedContent::Shipped("scenes/boot.scene");
    // Shipped returns empty text for an unreadable file, and comparing against that would prove
    // nothing.
    ASSERT_FALSE(shipped.empty());
    LinkedContent content("pellimor-linked-test", {"scenes"});
    const fs::path boot = fs::path(content.dir()) / "scenes/boot.scene";
    ASSERT_TRUE(fs::is_symlink(boot));
    EXPECT_EQ(ReadText(boot), shipped) << "an open folder links every shipped file";

    ASSERT_TRUE(content.Write("scenes/boot.scene", "object Changed\n"));
    EXPECT_FALSE(fs::is_symlink(boot));
    EXPECT_EQ(ReadText(boot), "object Changed\n");
    EXPECT_EQ(LinkedContent::Shipped("scenes/boot.scene"), shipped);
}

// With no open folders "scenes" is itself a link, so Write has to notice the link in the parent
// path, not at the file.
TEST(LinkedContent, AFileInALinkedFolderIsRefused) {
    LinkedContent content("pellimor-linked-test", {});
    ASSERT_TRUE(fs::is_symlink(fs::path(content.dir()) / "scenes"));
    EXPECT_FALSE(content.Write("scenes/linked-content-test.scene", "object Stray\n"));
    EXPECT_FALSE(fs::exists(fs::path(PELLIMOR_SOURCE_ASSETS) / "scenes/linked-content-test.scene"));
}

TEST(LinkedContent, ASceneIsListedOnceBesideTheShippedOnes) {
    LinkedContent content("pellimor-linked-test", {"levels"});
    std::string error;
    ASSERT_TRUE(content.ListScene("levels/extra", error)) << error;
    // The second call finds the path in the list kept by the first, so the size grows by one, not
    // two.
    ASSERT_TRUE(content.ListScene("levels/extra", error)) << error;
    Json project, shipped;
    ASSERT_TRUE(ParseJson(ReadText(fs::path(content.dir()) / "project.json"), project, error)) << error;
    ASSERT_TRUE(ParseJson(LinkedContent::Shipped("project.json"), shipped, error)) << error;
    ASSERT_EQ(project["scenes"].size(), shipped["scenes"].size() + 1);
    EXPECT_EQ(project["scenes"].back(), "levels/extra");
    EXPECT_FALSE(fs::is_symlink(fs::path(content.dir()) / "project.json"));
}

}  // namespace
}  // namespace pel::test
