// GetComponent and FindService remember their answers; what they remember must never outlive
// what it points at.
#include "tests/support/EngineFixture.h"

namespace {

struct Base : Component {};
struct Left : Base {};
struct Right : Base {};
struct Other : Component {};
struct Fifth : Component {};

TEST_F(EngineFixture, GetComponentAnswersFollowAddsAndDeaths) {
    SceneObject* o = Engine::CreateObject("o");
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    Left* left = o->AddComponent<Left>();
    EXPECT_EQ(o->GetComponent<Base>(), left);
    EXPECT_EQ(o->GetComponent<Right>(), nullptr);
    Right* right = o->AddComponent<Right>();
    EXPECT_EQ(o->GetComponent<Right>(), right);
    EXPECT_EQ(o->GetComponent<Base>(), left);  // the first of its kind, as before

    // More kinds asked than are remembered at once.
    Other* other = o->AddComponent<Other>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o->GetComponent<Other>(), other);
        EXPECT_EQ(o->GetComponent<Fifth>(), nullptr);
        EXPECT_EQ(o->GetComponent<Left>(), left);
        EXPECT_EQ(o->GetComponent<Right>(), right);
        EXPECT_EQ(o->GetComponent<Base>(), left);
    }

    Engine::Destroy(left);
    EXPECT_EQ(o->GetComponent<Base>(), left);  // alive until the end of the frame
    Frame();
    EXPECT_EQ(o->components().size(), 2u);  // the living object lets the dead one go
    EXPECT_EQ(o->GetComponent<Base>(), right);
    EXPECT_EQ(o->GetComponent<Left>(), nullptr);
    EXPECT_EQ(o->GetComponent<Right>(), right);
    Engine::DestroyImmediate(o);  // dead at once, freed at the end of the frame
    EXPECT_EQ(o->GetComponent<Right>(), nullptr);
}

int gSeenNewer = -1;
struct Newer {};
struct Older {
    ~Older() { gSeenNewer = Engine::FindService<Newer>() != nullptr; }
};

TEST_F(EngineFixture, ServiceLookupsDoNotOutliveTheirWorld) {
    Engine::Service<Older>();
    Newer* newer = &Engine::Service<Newer>();
    EXPECT_EQ(Engine::FindService<Newer>(), newer);
    EXPECT_EQ(&Engine::Service<Newer>(), newer);
    Engine::Reset();
    // Newest first: the older one's teardown finds the newer one gone.
    EXPECT_EQ(gSeenNewer, 0);
    EXPECT_EQ(Engine::FindService<Newer>(), nullptr);
    EXPECT_EQ(Engine::FindService<Older>(), nullptr);
    Newer* again = &Engine::Service<Newer>();
    EXPECT_EQ(Engine::FindService<Newer>(), again);
}

}  // namespace
