/*
 * Swaps the shared static opener for a recording stub, checks OpenURL's return value and log
 * against it, then tries an empty address and a null opener.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "screens/OpenUrl.h"

// The button reports what the opener really did, not that it asked.
TEST(OpenUrlTest, ReportsTheOpenersResult) {
    auto saved = OpenUrl::Opener;
    OpenUrl button;
    std::vector<std::string> asked;
    for (bool opens : {true, false}) {
        OpenUrl::Opener = [&](const std::string& url) {
            asked.push_back(url);
            return opens;
        };
        LogCapture log;
        EXPECT_EQ(button.OpenURL("https://example.org"), opens);
        EXPECT_EQ(log.CountContaining("not opened"), opens ? 0 : 1);
    }
    // Refused before the opener is called, so the count stays at the loop's two.
    EXPECT_FALSE(button.OpenURL(""));
    EXPECT_EQ(asked.size(), 2u);
    OpenUrl::Opener = nullptr;
    EXPECT_FALSE(button.OpenURL("https://example.org"));
    // Static state outlives the test, so the saved opener goes back.
    OpenUrl::Opener = saved;
}
