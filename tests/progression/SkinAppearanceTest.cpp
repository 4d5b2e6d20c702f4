/*
 * Checks how a chosen skin ends up on a participant: on its zone, shadow, trail, crown and worn
 * model. Most tests store a skin id in the settings, spawn a human and compare the scene's
 * renderers with the values on the model's Skin component. Two looks are told apart by
 * ZoneMaterial: with one the zone takes a textured material and a fixed queue order, without one
 * the tint travels in property blocks and the material stays white. The remaining tests cover the
 * bots' random draw, the lifetime of material instances and the locked look.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/FollowTarget.h"
#include "participants/ColorUtils.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "progression/UseSkin.h"
#include "tests/participants/ParticipantFixture.h"

namespace {

// Participants dressed from the game's own catalogue.
class SkinAppearanceTest : public ParticipantFixture {
protected:
    // An empty mesh reference gives null, which BlockColor does not check, so callers pass only
    // meshes they expect to exist.
    Renderer* RendererOf(const Ref<MeshFilter>& f) const {
        return f ? f->gameObject()->GetComponent<Renderer>() : nullptr;
    }
    // Reads the tint set on this one renderer, not its material's colour. With no _Color in the
    // block the result is clear, so a tint that was never set fails against a visible colour.
    static Color BlockColor(const Renderer* r) {
        MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        return b.GetColor("_Color", Color::clear());
    }
    // Takes a catalogue row and returns the component on a fresh copy of its model, hence the two
    // Skin types. The copy stays in the world; nothing here destroys it.
    static ::Skin* LookOf(SkinParameter::Skin* s) {
        SceneObject* model = Engine::Instantiate(s->skinGo);
        return model ? model->GetComponent<::Skin>() : nullptr;
    }
};

TEST_F(SkinAppearanceTest, TheHumanInTheCubeChangesNoMaterial) {
    Player* p = SpawnHuman({0.f, 0.f});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SkinId, "CUBE");
    Zone* z = p->PlayerZone();
    Renderer* zoneRenderer = z->GetComponent<Renderer>();
    EXPECT_EQ(zoneRenderer->activeMaterial().shader(), Shader::UnlitColor);
    EXPECT_EQ(zoneRenderer->activeMaterial().mainTexture(), nullptr);
    EXPECT_EQ(BlockColor(zoneRenderer), z->Color);
    // The trail in the zone's colour, the cube in the shade of it that stands out on the land.
    for (Renderer* r : p->Skin->GetComponentsInChildren<Renderer>(true))
        EXPECT_EQ(BlockColor(r), ColorUtils::DistinctShade(z->Color));
    // The trail keeps the zone's hue but is half transparent, so red and alpha are checked apart.
    EXPECT_NEAR(p->LineRenderer()->startColor.r, z->Color.r, 1e-5f);
    EXPECT_FLOAT_EQ(p->LineRenderer()->startColor.a, 0.5f);
}

TEST_F(SkinAppearanceTest, APatternedSkinTakesOverTheZoneInQueueOrder) {
    InventoryManager* inv = InventoryManager::instance.get();
    ASSERT_NE(inv, nullptr);
    // Must be stored before the spawn, since the player is already dressed when SpawnHuman
    // returns.
    Settings::SetString("CURRENT_SKIN", "LADYBUG");
    Player* p = SpawnHuman({0.f, 0.f});
    ASSERT_EQ(p->SkinId, "LADYBUG");
    ::Skin* look = p->Skin->GetComponent<::Skin>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->ZoneMaterial, nullptr);
    Zone* z = p->PlayerZone();
    Renderer* zone = z->GetComponent<Renderer>();
    Renderer* created = RendererOf(z->CreatedMesh);
    Renderer* mask = RendererOf(z->MaskMesh);
    // One queue step apart, so created mesh, mask and zone keep a fixed order among themselves.
    EXPECT_EQ(created->renderQueue(), 3000);
    EXPECT_EQ(mask->renderQueue(), 3001);
    EXPECT_EQ(zone->renderQueue(), 3002);
    EXPECT_EQ(zone->activeMaterial().mainTexture(), look->ZoneMaterial->mainTexture());
    // Each renderer has its own instance; the skin's material keeps its own queue.
    EXPECT_NE(zone->sharedMaterial(), look->ZoneMaterial);
    EXPECT_NE(look->ZoneMaterial->renderQueue(), 3000);
    EXPECT_EQ(BlockColor(RendererOf(z->ShadowMesh)), look->ZoneShadowColor);
    EXPECT_EQ(BlockColor(z->ShadowStartRenderer.get()), look->ZoneShadowColor);
    EXPECT_EQ(z->Color, look->ZoneColor);
    EXPECT_EQ(z->ShadowColor, look->ZoneShadowColor);
    EXPECT_EQ(z->ScoreColor, look->ZoneShadowColor);  // not the model's ScoreColor
    EXPECT_EQ(p->ExplosionColor(), look->ExplosionColor);
    EXPECT_EQ(p->LineRenderer()->startColor, look->TrailColor);
    EXPECT_EQ(p->LineRendererForBurning->endColor, look->TrailColor);
}

TEST_F(SkinAppearanceTest, ASkinWithoutMaterialsTintsThroughBlocksAndSetsTheCrown) {
    Settings::SetString("CURRENT_SKIN", "ROBOT");
    Player* p = SpawnHuman({0.f, 0.f});
    ASSERT_EQ(p->SkinId, "ROBOT");
    ::Skin* look = p->Skin->GetComponent<::Skin>();
    ASSERT_EQ(look->ZoneMaterial, nullptr);
    Zone* z = p->PlayerZone();
    for (Renderer* r : {z->GetComponent<Renderer>(), RendererOf(z->CreatedMesh), RendererOf(z->MaskMesh)}) {
        EXPECT_EQ(BlockColor(r), look->ZoneColor);
        EXPECT_EQ(r->activeMaterial().shader(), Shader::UnlitColor);
        EXPECT_EQ(r->activeMaterial().color(), Color::white());  // the material itself untouched
    }
    // The crown floats above the worn model.
    InventoryManager* inv = InventoryManager::instance.get();
    float offset = inv->GetSkin("ROBOT")->crownOffset;
    EXPECT_GT(offset, 0.f);
    ASSERT_TRUE(p->Crown);
    // Models rise along -z, hence the minus sign: a crownOffset of 1.5 would put the crown at z =
    // -2.5.
    EXPECT_NEAR(p->Crown->GetComponent<FollowTarget>()->references.offset.z, -(offset + 1.f), 1e-5f);
}

TEST_F(SkinAppearanceTest, BotsWearTheCubeWithSkinsOffAndAboutOneInElevenWithSkinsOn) {
    gm->SetEnableSkins(false);
    int skinned = 0;
    for (int i = 0; i < 30; ++i) {
        // Six columns and five rows, 14 apart: i = 0 lands at (-35, -35) and i = 29 at (35, 21).
        Player* bot = SpawnAt({float(i % 6) * 14.f - 35.f, float(i / 6) * 14.f - 35.f}, false);
        ASSERT_NE(bot, nullptr);
        skinned += bot->SkinId != "CUBE";
    }
    EXPECT_EQ(skinned, 0);

    // The draw itself: values 0 to 9 of 0..99 wear a random skin, never the first one.
    gm->SetEnableSkins(true);
    InventoryManager* inv = InventoryManager::instance.get();
    SceneObject* o = Engine::Instantiate("Player");
    Player* dummy = o->GetComponent<Player>();
    dummy->OwnerID = 99;
    auto* dresser = o->GetComponent<UseSkin>();
    int wore = 0;
    // At 9/99, about 300 of the 3300 draws should be skinned; the 0.02 tolerance accepts roughly
    // 234 to 366.
    const int draws = 3300;
    for (int i = 0; i < draws; ++i) {
        dresser->Apply();
        ASSERT_NE(dresser->skin, nullptr);
        if (dresser->skin->id != "CUBE") {
            ++wore;
            EXPECT_NE(dresser->skin, inv->GetSkinList().front().get());
        }
        // No frame runs inside the loop, so each worn model is removed at once instead of
        // thousands piling up.
        if (SceneObject* s = dummy->Skin.get()) Engine::DestroyImmediate(s);
    }
    // 10.1 / 100 of the draws (a real number at most 9 out of 0..99).
    EXPECT_NEAR(double(wore) / draws, 9.0 / 99.0, 0.02);
}

TEST_F(SkinAppearanceTest, RunTimeMaterialsGoWithTheirOwner) {
    Settings::SetString("CURRENT_SKIN", "FISH");
    Player* p = SpawnHuman({0.f, 0.f});
    ASSERT_EQ(p->SkinId, "FISH");
    Zone* z = p->PlayerZone();
    // Held weakly, because a shared_ptr here would itself keep the material alive and the final
    // checks could not pass.
    std::weak_ptr<Material> zoneInstance = z->GetComponent<Renderer>()->sharedMaterial();
    ::Skin* look = p->Skin->GetComponent<::Skin>();
    look->RegisterMaterials();
    std::weak_ptr<Material> modelInstance = look->RegisteredMaterial(look->Renderers.front().get());
    // Both must be alive first; an empty weak_ptr also counts as expired and would pass the last
    // checks for nothing.
    ASSERT_FALSE(zoneInstance.expired());
    ASSERT_FALSE(modelInstance.expired());
    Engine::Destroy(z->gameObject());
    Engine::Destroy(p->gameObject());
    Frames(2);
    EXPECT_TRUE(zoneInstance.expired());
    EXPECT_TRUE(modelInstance.expired());
}

TEST_F(SkinAppearanceTest, DarkenRecolorAndSetColorOnAModel) {
    InventoryManager* inv = InventoryManager::instance.get();
    ::Skin* look = LookOf(inv->GetSkin("DUCK"));
    ASSERT_NE(look, nullptr);
    look->RegisterMaterials();
    Renderer* first = look->Renderers.front().get();
    // Kept to show that Recolor brings back this very instance, not an equal copy.
    std::shared_ptr<Material> own = look->RegisteredMaterial(first);
    ASSERT_TRUE(Skin::LockedSkinMaterial);
    look->Darken();
    for (auto& r : look->Renderers) EXPECT_EQ(r->sharedMaterial(), Skin::LockedSkinMaterial);
    look->Recolor();
    EXPECT_EQ(first->sharedMaterial(), own);
    look->SetColor(Color::FromBytes(10, 200, 30));
    EXPECT_EQ(first->activeMaterial().color(), Color::FromBytes(10, 200, 30));
    // The locked material is one static object that Darken puts on each renderer, so a tint
    // leaking into it would show on other darkened models.
    EXPECT_NE(Skin::LockedSkinMaterial->color(), Color::FromBytes(10, 200, 30));
}

}  // namespace
