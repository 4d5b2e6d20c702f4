#include <gtest/gtest.h>

#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"

namespace {

struct Numbers {
    int count = 7;
    float ratio = 0.5f;
    std::vector<int> ids;
    template <class A>
    void Visit(A& a) {
        a.Field("count", count);
        a.Field("ratio", ratio);
        a.Field("ids", ids);
    }
};

// Saved records can be damaged or hand-edited: a number that does not fit its field is skipped
// like a value of the wrong type, never converted into garbage.
TEST(JsonUtility, NumbersThatDoNotFitTheirFieldAreSkipped) {
    struct Case {
        const char* text;
        int count;
        float ratio;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {R"({"count": 1e20})", 7, 0.5f, {}},       {R"({"count": -1e20})", 7, 0.5f, {}},
        {R"({"count": 3000000000})", 7, 0.5f, {}}, {R"({"count": 12.0, "ratio": 2})", 12, 2.f, {}},
        {R"({"ratio": 1e300})", 7, 0.5f, {}},      {R"({"ids": [1, 1e20, 3000000000, 2]})", 7, 0.5f, {1, 2}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Numbers n;
        ASSERT_TRUE(JsonUtility::FromJson(c.text, n)) << c.text;
        EXPECT_EQ(n.count, c.count) << c.text;
        EXPECT_EQ(n.ratio, c.ratio) << c.text;
        EXPECT_EQ(n.ids, c.ids) << c.text;
    }
}

}  // namespace
