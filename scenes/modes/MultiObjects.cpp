/*
 * Builds the multiplayer interface and its manager inside one template, attaching them to screens
 * the UIManager already holds. Three helpers fill the references of one UIMulti with the waiting
 * panel, the board bar and the notice, which all start hidden; a further helper hangs the entry
 * button on the home screen. The UIManager with its canvas and home screen has to exist
 * beforehand: without a canvas no UIMulti is made and the manager is left with a null one, and
 * without the home screen there is no button.
 */
#include "scenes/modes/MultiObjects.h"

#include <string>

#include "modes/MultiManager.h"
#include "modes/UIMulti.h"
#include "modes/ZoneManagerMulti.h"
#include "platform/net/RoomProtocol.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/screens/ScreenParts.h"
#include "scenes/screens/WideScreens.h"
#include "screens/UIManager.h"
#include "services/LocalizationText.h"

namespace {

using namespace ScreenParts;

// Fills the waiting-room references in r. The dim sheet is created before the card, so the card
// draws over it.
void BuildWaiting(Transform* root, UIMulti::EditorReferences& r) {
    RectTransform* waiting = UiFactory::CreateRect("Waiting", root);
    waiting->Stretch();
    r.WaitingPanel = waiting->gameObject();
    Image* dim = UiFactory::CreateImage("Dim", waiting->transform(), {10.f, 10.f}, kDim);
    // Stretching replaces the 10 by 10 size given at creation, so the sheet covers the whole
    // screen.
    dim->rectTransform()->Stretch();
    dim->raycastTarget = true;  // the home screen underneath takes no taps

    Image* card =
        Rounded("Card", waiting->transform(), {0.5f, 0.5f}, {0.f, 20.f}, {640.f, 900.f}, kCream, 40.f);
    Transform* c = card->transform();
    Label("Title", c, {0.5f, 1.f}, {0.f, -70.f}, {600.f, 80.f}, 54, kInk, TextAnchor::MiddleCenter,
          "MULTI_TITLE");
    r.Status = Label("Status", c, {0.5f, 1.f}, {0.f, -140.f}, {600.f, 50.f}, 28, kInkSoft);
    r.Count = Label("Count", c, {0.5f, 1.f}, {0.f, -196.f}, {600.f, 50.f}, 32, kInk);
    // Two columns of six seats.
    for (int i = 0; i < RoomProtocol::kMaxRoomMembers; ++i) {
        // Seats 0 to 5 go left and 6 to 11 right, 62 units apart: seat 7 sits at x 150, y -324.
        // The layout holds twelve; with a larger member limit, seat 12 would land on top of seat
        // 6.
        float x = i < 6 ? -150.f : 150.f;
        float y = -262.f - static_cast<float>(i % 6) * 62.f;
        Rounded("Seat" + std::to_string(i), c, {0.5f, 1.f}, {x, y}, {280.f, 52.f},
                Color(0.f, 0.f, 0.f, 0.05f), 26.f);
        // Names are appended in seat order, so an index into Names is also the seat number. This
        // relies on the list being empty on entry.
        r.Names.push_back(Label("Name" + std::to_string(i), c, {0.5f, 1.f}, {x, y}, {260.f, 52.f}, 26, kInk));
    }
    Button* play = ChunkyButton("PlayBtn", c, {0.5f, 0.f}, {0.f, 180.f}, {440.f, 110.f}, kGreen, kGreenEdge,
                                "MULTI_PLAY", 48);
    r.BtnPlay = play->gameObject();
    play->gameObject()->SetActive(false);  // the master's only
    Button* leave = ChunkyButton("LeaveBtn", c, {0.5f, 0.f}, {0.f, 62.f}, {300.f, 80.f}, kRed, kRedEdge,
                                 "MULTI_LEAVE", 34);
    r.BtnLeave = leave->gameObject();
}

// The bar shown over the board. It has a leave button of its own with the same object name as the
// one in the waiting room, so the two are told apart by their references, BtnLeave and
// BtnLeaveBoard.
void BuildBoardBar(Transform* root, UIMulti::EditorReferences& r) {
    RectTransform* bar = UiFactory::CreateRect("BoardBar", root);
    bar->Stretch();
    r.BoardBar = bar->gameObject();
    Rounded("Banner", bar->transform(), {0.5f, 1.f}, {0.f, -70.f}, {420.f, 70.f}, Color(1.f, 1.f, 1.f, 0.85f),
            35.f);
    Label("BannerText", bar->transform(), {0.5f, 1.f}, {0.f, -70.f}, {400.f, 60.f}, 30, kInk,
          TextAnchor::MiddleCenter, "MULTI_BOARD");
    Button* leave = ChunkyButton("LeaveBtn", bar->transform(), {0.5f, 0.f}, {0.f, 110.f}, {300.f, 84.f}, kRed,
                                 kRedEdge, "MULTI_LEAVE", 34);
    r.BtnLeaveBoard = leave->gameObject();
    bar->gameObject()->SetActive(false);
}

// Anchor and position are read from HomeLayout's title entry, so moving the title there moves the
// notice with it.
void BuildNotice(Transform* root, UIMulti::EditorReferences& r) {
    // In place of the home screen's title for its few seconds, covering it whole: over part of
    // it, the letters left showing read as clutter.
    Image* notice = Rounded("Notice", root, HomeLayout::kTitle.anchor, HomeLayout::kTitle.position,
                            {680.f, 132.f}, Color(0.1f, 0.11f, 0.2f, 1.f), 52.f);
    r.Notice = notice->gameObject();
    r.NoticeText =
        Label("Text", notice->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {640.f, 100.f}, 34, Color::white());
    notice->gameObject()->SetActive(false);
}

// The way in, on the home screen's left edge, across from the maps button.
void BuildHomeButton(UIManager* ui) {
    // A missing UIManager, home screen or "Bottom" child ends in a quiet return without a button.
    SceneObject* home = ui ? ui->references.Home.get() : nullptr;
    Transform* bottom = home ? home->transform()->Find("Bottom") : nullptr;
    if (!bottom) return;
    Button* b = ChunkyButton("MultiBtn", bottom, HomeLayout::kMulti.anchor, HomeLayout::kMulti.position,
                             {232.f, 84.f}, kBlue, kBlueEdge, "MULTI", 30);
    // The manager is looked up at the moment of the tap, because this button is built before the
    // MultiManager component is added. A tap with no manager does nothing.
    b->onClick.AddListener(b, [] {
        if (MultiManager* mm = MultiManager::Instance.get()) mm->StartMulti();
    });
}

}  // namespace

SceneObject* BuildMultiplayer() {
    // As a template, so the manager wakes with its references in place.
    Template t = [](Transform*) {
        auto* root = Engine::CreateObject("MultiManager");
        auto* zones = root->AddComponent<ZoneManagerMulti>();
        UIManager* ui = UIManager::Instance.get();
        SceneObject* canvas = ui && ui->references.Canvas ? ui->references.Canvas->gameObject() : nullptr;
        RectTransform* screen = canvas ? UiFactory::CreateRect("Multiplayer", canvas->transform()) : nullptr;
        UIMulti* waiting = nullptr;
        if (screen) {
            screen->Stretch();
            waiting = screen->gameObject()->AddComponent<UIMulti>();
            BuildWaiting(screen->transform(), waiting->references);
            BuildBoardBar(screen->transform(), waiting->references);
            BuildNotice(screen->transform(), waiting->references);
            // Hidden from here rather than in its builder; the board bar and the notice hide
            // themselves at the end of theirs.
            waiting->references.WaitingPanel->SetActive(false);
        }
        BuildHomeButton(ui);
        SceneObject* home = ui ? ui->references.Home.get() : nullptr;
        // Comes after the button and the screen's parts have been built, and is passed null for a
        // side that is absent.
        WideScreens::BuildMultiplayerLayout(home ? home->transform()->Find("Bottom") : nullptr,
                                            screen ? screen->transform() : nullptr);
        // Added last, once the zone manager and the screen it points to exist. UIMulti may be null
        // here, when there was no canvas to build on.
        auto* mm = root->AddComponent<MultiManager>();
        mm->ZoneManagerMulti = zones;
        mm->UIMulti = waiting;
        return root;
    };
    return Engine::Instantiate(t);
}
