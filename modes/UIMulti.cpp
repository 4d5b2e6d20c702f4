/*
 * Drives the panels and labels of the multiplayer waiting room. Show, ShowBoard and Hide switch
 * between the waiting panel, the leave bar over the board, and neither, while the notice runs
 * beside them on its own timer. Update polls MultiManager and rewrites the status, count and name
 * rows from the room's current state, so no membership event has to reach this code. Clicks and
 * the back key go the other way, into the manager.
 */
#include "modes/UIMulti.h"

#include "modes/MultiManager.h"
#include "platform/net/RoomProtocol.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/BackKeyHandlers.h"
#include "services/LocalizationManager.h"
#include "services/LocalizationText.h"

namespace {
// Texts come from the game's two-language dictionary.
std::string Say(const std::string& key) {
    // A key without an entry is returned as it is, so the label shows the key instead of nothing.
    return LocalizationManager::GetInstance().GetValue(key).value_or(key);
}

void SetActive(const Ref<SceneObject>& o, bool active) {
    if (SceneObject* s = o.get(); s && s->activeSelf() != active) s->SetActive(active);
}
void Wire(const Ref<SceneObject>& o, Component* owner, void (MultiManager::*action)()) {
    SceneObject* s = o.get();
    Button* b = s ? s->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->onClick.AddListener(owner, [action] {
        // Looked up at the click, not when wired, so the button reaches whichever manager exists
        // then; without one the click does nothing.
        if (MultiManager* mm = MultiManager::Instance.get()) (mm->*action)();
    });
}
}  // namespace

UIMulti::UIMulti() = default;

void UIMulti::Start() {
    Wire(references.BtnPlay, this, &MultiManager::LaunchGame);
    Wire(references.BtnLeave, this, &MultiManager::StopMulti);
    Wire(references.BtnLeaveBoard, this, &MultiManager::StopMulti);
    // The back key leaves the room (or the shared board), as the leave buttons do.
    BackKeyHandlers::Add(this, [this] {
        SceneObject* bar = references.BoardBar.get();
        // With neither the waiting panel nor the bar up, the key is reported as not handled here.
        if (!IsShown() && !(bar && bar->activeSelf())) return false;
        if (MultiManager* mm = MultiManager::Instance.get()) mm->StopMulti();
        return true;
    });
}

void UIMulti::Show() {
    SetActive(references.WaitingPanel, true);
    SetActive(references.BoardBar, false);
    SetActive(references.Notice, false);
    _noticeUntil = -1.f;
}

void UIMulti::Hide() {
    SetActive(references.WaitingPanel, false);
    SetActive(references.BoardBar, false);
}

void UIMulti::ShowBoard() {
    SetActive(references.WaitingPanel, false);
    SetActive(references.BoardBar, true);
}

void UIMulti::ShowNotice(const std::string& phraseKey) {
    // Through the label's localisation, so a language switch while it shows rewords it.
    if (Text* t = references.NoticeText.get()) {
        auto* localized = t->GetComponent<LocalizationText>();
        if (!localized) localized = t->gameObject()->AddComponent<LocalizationText>();
        localized->SetKey(phraseKey);
    }
    SetActive(references.Notice, true);
    // A notice raised at 10 s on the unscaled clock goes at the first Update from 14 s on; raising
    // another restarts the count.
    _noticeUntil = Time::unscaledTime() + kNoticeSeconds;
}

bool UIMulti::IsShown() const {
    SceneObject* w = references.WaitingPanel.get();
    return w && w->activeSelf();
}

bool UIMulti::IsNoticeShown() const {
    SceneObject* n = references.Notice.get();
    return n && n->activeSelf();
}

std::string UIMulti::NoticeText() const {
    Text* t = references.NoticeText.get();
    return t ? t->text : std::string();
}

void UIMulti::Update() {
    // Stays ahead of the IsShown check: Hide leaves the notice up, so it must still expire while
    // the waiting panel is off. A negative time means no notice is pending.
    if (_noticeUntil >= 0.f && Time::unscaledTime() >= _noticeUntil) {
        SetActive(references.Notice, false);
        _noticeUntil = -1.f;
    }
    if (!IsShown()) return;
    MultiManager* mm = MultiManager::Instance.get();
    if (!mm) return;
    const std::vector<RoomMember>& members = mm->RoomPlayerList();
    bool inRoom = mm->Client().InRoom();
    if (Text* status = references.Status.get()) {
        const char* key = !inRoom                         ? "MULTI_CONNECTING"
                          : mm->Client().IsMasterClient() ? "MULTI_MASTER"
                                                          : "MULTI_WAITING";
        status->text = Say(key);
    }
    if (Text* count = references.Count.get())
        count->text = inRoom ? Say("MULTI_PLAYERS") + " " + std::to_string(members.size()) + "/" +
                                   std::to_string(RoomProtocol::kMaxRoomMembers)
                             : std::string();
    // Walks the rows, not the members: with 2 members and 4 rows, the last two rows are blanked,
    // which wipes the names of those who left.
    for (size_t i = 0; i < references.Names.size(); ++i) {
        Text* row = references.Names[i].get();
        if (!row) continue;
        std::string name = i < members.size() ? members[i].name : std::string();
        if (i < members.size() && members[i].id == mm->Client().LocalMemberId())
            name += " " + Say("MULTI_YOU");
        // Comes after the suffix above, so the local master's row reads star, name, suffix.
        if (i < members.size() && members[i].id == mm->Client().MasterId()) name = "★ " + name;
        row->text = name;
    }
}
