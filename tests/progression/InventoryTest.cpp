/*
 * Checks which skins a player owns and wears, what is kept in Settings, and how unlocks are
 * announced. An unlock goes through the inventory to the hook, which leads to a pop-up on the
 * menus or a sliding banner in a match; skins that cannot be shown yet wait in lists. SetIsOnMenu
 * switches between the two, and coin mode announces nothing. Stored keys must be in place before
 * the inventory is made, since it reads them as it starts. The slide tests advance time in steps
 * placed around the ends of the animations.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "progression/SkinList.h"
#include "progression/SkinSlot.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

using InventoryTest = ProgressionFixture;

TEST_F(InventoryTest, AFreshInstallOwnsTheDefaultCubeAndWritesItsKey) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    EXPECT_EQ(Ids(inventory->GetPlayerSkinList()), std::vector<std::string>{"CUBE"});
    // Owning the default skin writes its key without any call to UnlockSkin; locked skins leave no
    // key at all.
    EXPECT_EQ(Settings::GetInt("UNLOCKED_SKIN_CUBE"), 1);
    EXPECT_FALSE(Settings::HasKey("UNLOCKED_SKIN_DUCK"));
    EXPECT_EQ(inventory->GetCurrentSkin()->id, "CUBE");
    EXPECT_FALSE(inventory->GetSkin("DUCK")->unlocked);
    EXPECT_EQ(inventory->GetSkin("duck"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(InventoryManager::instance.get(), inventory);
}

TEST_F(InventoryTest, StoredUnlocksAndTheWornSkinComeBackAtStart) {
    // Both keys are written before the inventory exists, because it picks up the unlocks at its
    // start.
    Settings::SetInt("UNLOCKED_SKIN_FROG", 1);
    Settings::SetString("CURRENT_SKIN", "FROG");
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    EXPECT_EQ(Ids(inventory->GetPlayerSkinList()), (std::vector<std::string>{"CUBE", "FROG"}));
    EXPECT_TRUE(inventory->HasSkin("FROG"));
    EXPECT_FALSE(inventory->HasSkin("DUCK"));
    EXPECT_EQ(inventory->GetCurrentSkin()->id, "FROG");
    // FROG is owned through its key, but DUCK has none, so only the switch can make HasSkin true.
    gm->SetUnlockSkins(true);  // the debug switch owns everything
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
}

TEST_F(InventoryTest, TheFallbackDefaultAndTheMissingCube) {
    // No default: the first catalogue skin is the fallback.
    MakeInventory({Row("DUCK"), Row("FROG")});
    EXPECT_EQ(inventory->DefaultSkin(), "DUCK");
    EXPECT_EQ(inventory->GetCurrentSkin()->id, "DUCK");
    // A worn skin gone from a catalogue without "CUBE": the first skin, with an error.
    Settings::SetString("CURRENT_SKIN", "GONE");
    LogCapture log;
    // The stored id is not in the catalogue and neither is CUBE, so the lookup falls through to
    // the first row.
    EXPECT_EQ(inventory->GetCurrentSkin()->id, "DUCK");
    EXPECT_EQ(log.CountContaining("CUBE"), 1);
}

TEST_F(InventoryTest, RandomSkinsNeverDrawTheFirstAndSurviveAOneSkinCatalogue) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    std::set<std::string> drawn;
    // With two skins to draw from, 200 draws make it practically certain that both turn up, while
    // CUBE must never appear.
    for (int i = 0; i < 200; ++i) drawn.insert(inventory->GetRandomSkin()->id);
    EXPECT_EQ(drawn, (std::set<std::string>{"DUCK", "FROG"}));

    // The old inventory has to be gone first, or the new one would be the surplus copy that
    // removes itself.
    Engine::Destroy(inventory->gameObject());
    Frame();
    MakeInventory({Row("CUBE", 0, true)});
    ASSERT_NE(inventory->GetRandomSkin(), nullptr);
    EXPECT_EQ(inventory->GetRandomSkin()->id, "CUBE");
}

TEST_F(InventoryTest, ASecondInventoryGoesAwayAndTheFirstSurvivesSceneLoads) {
    InventoryManager* first = MakeInventory({Row("CUBE", 0, true)});
    // A Ref turns false once its object is gone, which a raw pointer could not show. MakeInventory
    // overwrites the fixture's inventory member, so the test keeps its own pointer to the first.
    Ref<InventoryManager> second(MakeInventory({Row("CUBE", 0, true), Row("DUCK")}, false));
    Frame();
    EXPECT_EQ(InventoryManager::instance.get(), first);
    EXPECT_FALSE(second);
    Engine::RegisterScene("empty", [] {});
    Engine::LoadSceneNow("empty");
    EXPECT_EQ(InventoryManager::instance.get(), first);
}

TEST_F(InventoryTest, UnlockingAnOwnedSkinStillTellsTheHook) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK")});
    inventory->UnlockSkin("DUCK");
    inventory->UnlockSkin("DUCK");
    inventory->UnlockSkin("NOPE");
    // Both DUCK calls are heard, the second on a skin already owned; NOPE is not in the catalogue
    // and never reaches the hook.
    EXPECT_EQ(unlocker->heard, 2);
    // The repeated unlock does not list DUCK twice.
    EXPECT_EQ(Ids(inventory->GetPlayerSkinList()), (std::vector<std::string>{"CUBE", "DUCK"}));
    EXPECT_EQ(Settings::GetInt("UNLOCKED_SKIN_DUCK"), 1);
    // UseSkin ignores ids outside the catalogue.
    inventory->UseSkin("NOPE");
    EXPECT_FALSE(Settings::HasKey("CURRENT_SKIN"));
    inventory->UseSkin("DUCK");
    EXPECT_EQ(Settings::GetString("CURRENT_SKIN"), "DUCK");
}

TEST_F(InventoryTest, InAMatchTheBannerRunsThenTheNextThenThePopUpsFollowOnTheMenus) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    Frame();
    // From here unlocks go to the banner, which slides in for 0.3 s, holds for 2 s and slides out
    // for 0.3 s: 2.6 s for each skin.
    inventory->SetIsOnMenu(false);
    inventory->UnlockSkin("DUCK");
    EXPECT_TRUE(inventory->ShowingSkinUnlock());
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    // Halfway through the slide in, so y lies between the start at 200 and the end at -100.
    Seconds(0.15f);
    inventory->UnlockSkin("FROG");  // waits for the first banner

    ASSERT_EQ(inventory->ToShowSkinList().size(), 1u);
    float y = banner->anchoredPosition().y;
    EXPECT_GT(y, -100.f);
    EXPECT_LT(y, 200.f);
    // Asked directly while it runs, the banner keeps its place and the skin waits once.
    inventory->ShowNotification(inventory->GetSkin("FROG"));
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, y);
    ASSERT_EQ(inventory->ToShowSkinList().size(), 1u);
    // 0.35 s in all, just past the end of the slide in.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, -100.f);  // in after 0.3 s
    // 2.25 s in all, shortly before the hold ends at 2.3 s.
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, -100.f);  // held 2 s
    // 2.65 s in all: DUCK's banner ended at about 2.6 s and FROG's has begun.
    Seconds(0.4f);
    // Out after 0.3 s, then the waiting skin at once.
    EXPECT_TRUE(inventory->ShowingSkinUnlock());
    EXPECT_TRUE(inventory->ToShowSkinList().empty());
    // Longer than the 2.6 s FROG needs, so the banner is finished and hidden.
    Seconds(2.7f);
    EXPECT_FALSE(inventory->ShowingSkinUnlock());
    EXPECT_FALSE(banner->gameObject()->activeSelf());
    EXPECT_FALSE(popUp->gameObject()->activeSelf());

    // Back on the menus: one pop-up, then the next once it is closed.
    inventory->SetIsOnMenu(true);
    // DUCK is shown first, which leaves only FROG in the list.
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    ASSERT_EQ(inventory->UnlockedSkinList().size(), 1u);
    EXPECT_EQ(inventory->UnlockedSkinList()[0]->id, "FROG");
    popUp->Close();
    EXPECT_TRUE(inventory->ShowingUnlockPopUp());
    EXPECT_TRUE(inventory->UnlockedSkinList().empty());
    popUp->Close();
    EXPECT_FALSE(inventory->ShowingUnlockPopUp());
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
}

TEST_F(InventoryTest, OnTheMenusAnUnlockWaitsForTheOpenPopUp) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    // The inventory counts as on the menus without being told, so this opens the pop-up at once.
    inventory->UnlockSkin("DUCK");
    EXPECT_TRUE(inventory->ShowingUnlockPopUp());
    ASSERT_NE(popUp->Skin3D(), nullptr);
    EXPECT_EQ(popUp->CameraSkinContainer->localPosition(), (Vector3{0.f, 0.f, -18.f}));
    inventory->UnlockSkin("FROG");
    EXPECT_EQ(inventory->UnlockedSkinList().size(), 1u);
    EXPECT_FALSE(inventory->ShowingSkinUnlock());  // no banner on the menus
    popUp->Close();
    EXPECT_TRUE(inventory->ShowingUnlockPopUp());
    EXPECT_TRUE(inventory->UnlockedSkinList().empty());
}

TEST_F(InventoryTest, AShownTwicePopUpClosesOncePerPress) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    auto* button = Engine::CreateObject("Close")->AddComponent<Button>();
    // Set before the first unlock, because the pop-up hooks up its button when it is shown.
    popUp->closeButton = button;
    inventory->UnlockSkin("DUCK");
    popUp->Close();
    inventory->UnlockSkin("FROG");
    // Shown twice, still one listener. With two, a single press would close FROG and then DUCK as
    // well.
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    inventory->UnlockSkin("DUCK");  // waits behind FROG
    button->onClick.Invoke();
    // One press took FROG away and showed DUCK; DUCK stays until the next press.
    EXPECT_TRUE(inventory->ShowingUnlockPopUp());
    EXPECT_TRUE(inventory->UnlockedSkinList().empty());
    Frame();
    // Clearing away FROG's model must not take DUCK's with it.
    EXPECT_NE(popUp->Skin3D(), nullptr);
}

// The help pop-up waits at its start place, slides to its shown place and back, then goes.
TEST_F(InventoryTest, TheHelpPopUpSlidesInAndOut) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK")});
    SceneObject* helpObj = Engine::CreateObject("Help");
    RectTransform* help = RectTransform::Ensure(helpObj);
    auto* helpPopUp = helpObj->AddComponent<BasicPopUp>();
    // Shares the container of the unlock pop-up; nothing else is shown in it during this test.
    helpPopUp->CameraSkinContainer = popUp->CameraSkinContainer;
    helpObj->SetActive(false);
    inventory->SkinHelpPopUp = helpPopUp;
    inventory->UseDefaultSkinHelpHandler = true;
    // The positions, the pop-up and the handler switch are all set before the first frame, when
    // the pop-up is put at its start.
    inventory->SkinHelpStartPosition = {0.f, -900.f, 0.f};
    inventory->SkinHelpEndPosition = {0.f, 40.f, 0.f};
    Frame();
    EXPECT_EQ(help->anchoredPosition(), Vector2(0.f, -900.f)) << "placed at its start before the first frame";

    inventory->SkinHelp(inventory->GetSkin("DUCK"));
    EXPECT_TRUE(helpObj->activeSelf());
    EXPECT_NE(helpPopUp->Skin3D(), nullptr) << "it shows the skin's model";
    Seconds(0.15f);
    EXPECT_GT(help->anchoredPosition().y, -900.f);
    // 0.35 s in all, by which time the slide has ended at y = 40.
    Seconds(0.2f);
    EXPECT_NEAR(help->anchoredPosition().y, 40.f, 1e-3f);

    inventory->HideHelpPopUp();
    Seconds(0.15f);
    // The object may be switched off only once the slide out ends, or it would vanish halfway.
    EXPECT_TRUE(helpObj->activeSelf()) << "still sliding out";
    Seconds(0.2f);
    EXPECT_NEAR(help->anchoredPosition().y, -900.f, 1e-3f);
    EXPECT_FALSE(helpObj->activeSelf());
    EXPECT_FALSE(inventory->ShowingUnlockPopUp()) << "help is not the unlock queue";
}

TEST_F(InventoryTest, TheCoinVariantAnnouncesNothing) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK")});
    gm->SetEnableCoins(true);
    // Unlocked once on the menus and once in a match, so both the pop-up and the banner have their
    // chance to appear.
    inventory->UnlockSkin("DUCK");
    inventory->SetIsOnMenu(false);
    inventory->UnlockSkin("DUCK");
    EXPECT_FALSE(inventory->ShowingUnlockPopUp());
    EXPECT_FALSE(inventory->ShowingSkinUnlock());
    EXPECT_TRUE(inventory->UnlockedSkinList().empty());
    // Coin mode silences the announcement, not the unlock itself.
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
}

TEST_F(InventoryTest, CollectionRowsInBothVariants) {
    SkinList* list = nullptr;
    auto rows = [&] {
        std::vector<std::string> out;
        // The list is made on the first call and reused, so the second variant also tests
        // rebuilding over old rows.
        if (!list) list = Engine::CreateObject("List")->AddComponent<SkinList>();
        list->skinSlotPrefab = [](Transform* p) {
            SceneObject* o = Engine::CreateObject("Slot", p);
            RectTransform::Ensure(o);
            o->AddComponent<SkinSlot>();
            return o;
        };
        list->Init();
        // If the first build were not cleared, the ids would come out twice.
        list->Init();  // rebuilt from scratch
        for (const auto& s : list->List()) out.push_back(s->skin->id);
        return out;
    };
    // Coin variant: owned 300 and 0, not owned 100 and 50, in catalogue order.
    MakeInventory({Row("A", 300, true), Row("B", 100), Row("C", 0, true), Row("D", 50)}, false);
    gm->SetEnableCoins(true);
    // Owned skins come first, then the others, each group from cheapest to dearest: C 0, A 300,
    // then D 50, B 100.
    EXPECT_EQ(rows(), (std::vector<std::string>{"C", "A", "D", "B"}));
    // Achievement variant: owned in the order they became owned, then the rest in catalogue order.
    gm->SetEnableCoins(false);
    inventory->UnlockSkin("D");
    // A and C were owned from the start and D joined them last; B is the only one left.
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "C", "D", "B"}));
    // Four Init calls made 16 slots; the frame lets the 12 replaced ones go before the count.
    Frame();
    EXPECT_EQ(Engine::FindObjectsOfType<SkinSlot>().size(), 4u);
}

}  // namespace

namespace {

// A match that starts under an open pop-up (a pilot presses play through it) closes it; nothing
// opens over the match, and the skins wait in their order for the menus.
TEST_F(InventoryTest, PopUpsWaitForTheMenusWhenAMatchStarts) {
    MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG")});
    Frame();
    inventory->UnlockSkin("DUCK");
    inventory->UnlockSkin("FROG");  // waits behind the duck
    ASSERT_TRUE(inventory->ShowingUnlockPopUp());
    ASSERT_EQ(inventory->UnlockedSkinList().size(), 1u);

    inventory->SetIsOnMenu(false);
    EXPECT_FALSE(inventory->ShowingUnlockPopUp());
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
    EXPECT_EQ(popUp->Skin3D(), nullptr);
    // DUCK goes back in front of FROG although its pop-up was already open, so it will be shown
    // again.
    ASSERT_EQ(inventory->UnlockedSkinList().size(), 2u);
    EXPECT_EQ(inventory->UnlockedSkinList()[0]->id, "DUCK");
    EXPECT_EQ(inventory->UnlockedSkinList()[1]->id, "FROG");
    inventory->SetIsOnMenu(false);  // told again in the match: still nothing opens
    EXPECT_FALSE(inventory->ShowingUnlockPopUp());

    inventory->SetIsOnMenu(true);
    ASSERT_TRUE(inventory->ShowingUnlockPopUp());
    // DUCK is on show again and FROG waits.
    EXPECT_EQ(inventory->UnlockedSkinList().size(), 1u);
    popUp->Close();
    EXPECT_TRUE(inventory->ShowingUnlockPopUp());  // the frog next
    EXPECT_TRUE(inventory->UnlockedSkinList().empty());
}

}  // namespace
