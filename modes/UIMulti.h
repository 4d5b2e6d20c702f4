#pragma once
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

class Button;
class Text;

// The multiplayer waiting screen: the room's members and their count, the play button (shown
// by MultiManager to the master only) and a leave button; once the board is made only the
// leave button stays. A short notice says why multiplayer ended when it ends on its own.
class UIMulti : public Component {
public:
    struct EditorReferences {
        Ref<SceneObject> BtnPlay;
        Ref<SceneObject> BtnLeave;
        Ref<SceneObject> WaitingPanel;  // title, status, names, count and both buttons
        Ref<SceneObject> BoardBar;      // over the shared board: its own leave button
        Ref<SceneObject> BtnLeaveBoard;
        Ref<Text> Status;
        Ref<Text> Count;
        std::vector<Ref<Text>> Names;  // one row per seat
        Ref<SceneObject> Notice;
        Ref<Text> NoticeText;
    };
    EditorReferences references;
    static constexpr float kNoticeSeconds = 4.f;

    UIMulti();
    void Start() override;
    void Update() override;

    void Show();
    void Hide();
    // After the launch: the board stays, only the leave button shows.
    void ShowBoard();
    void ShowNotice(const std::string& phraseKey);
    bool IsShown() const;
    bool IsNoticeShown() const;
    std::string NoticeText() const;

private:
    float _noticeUntil = -1.f;
};
