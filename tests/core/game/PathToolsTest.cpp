/*
 * Tables of inputs and expected results for joining path parts and for cutting a path after its
 * last slash.
 */
#include <gtest/gtest.h>

#include "core/PathTools.h"

// A slash is added only where the left part lacks one, so "a" and "a/" both give "a/b.png"; an
// empty part adds nothing, and "/etc" throws away the "/data" before it.
TEST(PathToolsTest, CombineJoinsEveryPartAndAnAbsolutePartStartsOver) {
    struct Case {
        std::vector<std::string> parts;
        std::string joined;
    } cases[] = {
        {{}, ""},
        {{"only"}, "only"},
        {{"/only/"}, "/only/"},  // one part is returned as it is
        {{"a", "b.png"}, "a/b.png"},
        {{"a/", "b.png"}, "a/b.png"},
        {{"/data", "screenshots", "x.png"}, "/data/screenshots/x.png"},
        {{"/data", "/etc", "passwd"}, "/etc/passwd"},
        {{"", "a"}, "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathTools::Combine(c.parts), c.joined) << c.joined;
}

TEST(PathToolsTest, ExtractFolderKeepsEverythingUpToTheLastSlash) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"a/b/c.png", "a/b/"},
        {"/screenshots/screen_1.png", "/screenshots/"},
        {"c.png", "c.png"},  // no "/": the name itself
        {"", ""},
        {"a/b/", "a/b/"},
        {"/x", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathTools::ExtractFolder(c.path), c.folder) << c.path;
}
