/*
 * Builds the set-up shared by the progression tests: a game manager, a test model, and on request
 * an inventory with its unlock hook, pop-up and banner. SetUp registers the model template that
 * catalogue rows refer to, so it runs before MakeInventory. A test describes its catalogue with
 * Row, passes it to MakeInventory, then acts through the inventory and watches the unlocker, popUp
 * and banner members. Those members follow the latest MakeInventory call.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/RectTransform.h"
#include "progression/BasicPopUp.h"
#include "progression/BasicUnlockNotification.h"
#include "progression/ExampleUnlocker.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "tests/core/game/GameFixture.h"

// Counts the unlocks it hears, then announces them as the game's hook does.
class CountingUnlocker : public ExampleUnlocker {
public:
    int heard = 0;
    void SkinUnlocked(SkinParameter::Skin* skin) override {
        ++heard;
        // Passing the call on keeps the pop-ups and banners working, so tests can count and watch
        // at once.
        ExampleUnlocker::SkinUnlocked(skin);
    }
};

// The match managers and an inventory over a small catalogue of two-part test models, with a
// pop-up and a banner to announce unlocks.
class ProgressionFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeGameManager();
        // The name must match the one Row gives each skin, or the catalogue would point at no
        // model.
        Engine::RegisterTemplate("TEST_MODEL", [](Transform* parent) {
            SceneObject* root = Engine::CreateObject("TestModel", parent);
            auto* skin = root->AddComponent<Skin>();
            for (const char* part : {"A", "B"}) {
                SceneObject* o = Engine::CreateObject(part, root->transform());
                o->AddComponent<MeshFilter>()->SetMesh(Primitives::Cube(0.5f));
                auto* r = o->AddComponent<MeshRenderer>();
                // Each part gets a material of its own, so changing one part leaves the other
                // alone.
                r->SetMaterial(std::make_shared<Material>(Shader::LitFlat));
                skin->Renderers.emplace_back(r);
            }
            return root;
        });
    }

    // Rows are free and locked unless told otherwise; a default skin is owned from the start.
    static SkinParameter::Skin Row(const std::string& id, int price = 0, bool isDefault = false) {
        return SkinParameter::Skin(isDefault, false, id, "TEST_MODEL", nullptr, 0.f, price);
    }

    // Without screens, popUp and banner keep what an earlier call gave them, or null.
    InventoryManager* MakeInventory(std::vector<SkinParameter::Skin> rows, bool withScreens = true) {
        auto catalogue = std::make_shared<SkinParameter>();
        catalogue->skins = std::move(rows);
        SceneObject* o = Engine::Instantiate([&](Transform*) {
            SceneObject* root = Engine::CreateObject("Inventory");
            auto* inv = root->AddComponent<InventoryManager>();
            // The catalogue and the hook are assigned inside the callback, so the inventory has
            // both when Instantiate returns.
            inv->skinParameter = catalogue;
            unlocker = root->AddComponent<CountingUnlocker>();
            inv->Unlocker = unlocker;
            return root;
        });
        inventory = o->GetComponent<InventoryManager>();
        if (withScreens && inventory) {
            SceneObject* container = Engine::CreateObject("CameraSkinContainer");
            SceneObject* popUpObj = Engine::CreateObject("PopUp");
            RectTransform::Ensure(popUpObj);
            popUp = popUpObj->AddComponent<BasicPopUp>();
            popUp->CameraSkinContainer = container->transform();
            // The pop-up and the banner start hidden, so a test that finds one active knows the
            // inventory showed it.
            popUpObj->SetActive(false);
            SceneObject* bannerObj = Engine::CreateObject("Banner");
            banner = RectTransform::Ensure(bannerObj);
            bannerObj->AddComponent<BasicUnlockNotification>();
            bannerObj->SetActive(false);
            inventory->SkinUnlockPopUp = popUp;
            inventory->SkinUnlockNotification = bannerObj->GetComponent<BasicUnlockNotification>();
            // The banner slides down from y = 200 to y = -100; the tests compare against these two
            // values.
            inventory->NotificationStartPosition = {0.f, 200.f, 0.f};
            inventory->NotificationEndPosition = {0.f, -100.f, 0.f};
        }
        return inventory;
    }
    // Keeps the list's order, which the tests compare as well as the content.
    std::vector<std::string> Ids(const std::vector<InventoryManager::SkinRef>& list) const {
        std::vector<std::string> out;
        for (const auto& s : list) out.push_back(s->id);
        return out;
    }
    // Adding a half rounds to the nearest frame: 1.9 s is 114 frames even if the float product
    // falls just short.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    InventoryManager* inventory = nullptr;
    CountingUnlocker* unlocker = nullptr;
    BasicPopUp* popUp = nullptr;
    RectTransform* banner = nullptr;
};
