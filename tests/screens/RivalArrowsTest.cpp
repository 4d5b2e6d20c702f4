#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "screens/RivalArrows.h"
#include "tests/participants/ParticipantFixture.h"

namespace {

// The human in the middle of the board, one bot moved around him; the camera as the match has it.
class RivalArrowsTest : public ParticipantFixture {
protected:
    void SetUp() override {
        ParticipantFixture::SetUp();
        human = SpawnHuman({0.f, 0.f});
        bot = SpawnAt({40.f, 40.f}, false);
        ASSERT_TRUE(human && bot);
        for (int i = 0; i < 120 && !bot->IsStarted(); ++i) Frame();
        cam = Camera::main();
        ASSERT_TRUE(cam);
    }
    // The bot's body where the screen shows the point `offset` (in half-widths and half-heights
    // of the view) from its centre, on the board's plane.
    std::vector<RivalArrows::Arrow> BotAt(Vector2 offset) {
        Vector3 p = cam->ViewportToWorldPoint({0.5f + offset.x * 0.5f, 0.5f + offset.y * 0.5f, 0.f});
        Vector3 f = cam->transform()->rotation() * Vector3::forward();
        float z = bot->transform()->position().z;
        bot->transform()->SetPosition(p + f * ((z - p.z) / f.z));
        return RivalArrows::Find(*cam, *human, {human, bot});
    }
    Player* human = nullptr;
    Player* bot = nullptr;
    Camera* cam = nullptr;
};

TEST_F(RivalArrowsTest, ShowForRivalsJustOffScreenAndPointAtThem) {
    const Rect px = cam->pixelRect();
    struct Case {
        const char* where;
        Vector2 offset;  // in half-widths / half-heights of the view
        bool shown;
        Vector2 side;  // which edge the tip sits at: -1 left/bottom, 1 right/top, 0 neither
    } cases[] = {
        {"on screen", {0.5f, 0.3f}, false, {}},
        {"just off the right edge", {1.15f, 0.f}, true, {1.f, 0.f}},
        {"just below the bottom edge", {0.f, -1.12f}, true, {0.f, -1.f}},
        {"off the top-left corner", {-1.1f, 1.05f}, true, {-1.f, 1.f}},
        {"far away", {6.f, 0.f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto arrows = BotAt(c.offset);
        ASSERT_EQ(arrows.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        const RivalArrows::Arrow& a = arrows[0];
        EXPECT_EQ(a.rival, bot);
        // It points at the rival, from where the human stands on screen.
        Vector3 h = cam->WorldToViewportPoint(human->transform()->position());
        Vector3 b = cam->WorldToViewportPoint(bot->transform()->position());
        Vector2 towards = Vector2{(b.x - h.x) * px.width, (b.y - h.y) * px.height}.normalized();
        EXPECT_GT(Vector2::Dot(a.direction, towards), 0.999f);
        const float k = RivalArrows::kInset;
        float wantX = c.side.x > 0.f ? px.width - k : c.side.x < 0.f ? k : h.x * px.width;
        EXPECT_NEAR(a.tip.x, wantX, c.side.x == 0.f ? 40.f : 1.f);
        if (c.side.y < 0.f) {
            EXPECT_NEAR(a.tip.y, k, 1.f);
        }
        EXPECT_GE(a.tip.y, RivalArrows::kInset - 0.5f);
        EXPECT_LE(a.tip.y, px.height - RivalArrows::kInset + 0.5f);
    }
}

// A rival whose body is far but whose trail runs right past the human still gets its arrow.
TEST_F(RivalArrowsTest, AFarRivalShowsWhileItsTrailIsNearTheHuman) {
    ASSERT_TRUE(BotAt({6.f, 0.f}).empty());
    Vector3 me = human->transform()->position();
    bot->LineRenderer()->SetPositions({me + Vector3{3.f, 4.f, 0.f}, me + Vector3{30.f, 4.f, 0.f}});
    bot->LineRenderer()->SetEnabled(true);
    auto arrows = RivalArrows::Find(*cam, *human, {bot});
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_GT(arrows[0].direction.x, 0.9f) << "towards the body, right of the screen";
}

}  // namespace
