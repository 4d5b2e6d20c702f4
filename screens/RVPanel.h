#pragma once
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

class Image;
class Text;
class Button;

// The revive offer after the human's first death: a heart that empties and a number that counts
// down; watching a rewarded video before the end revives the human, otherwise the death is final.
class RVPanel : public Component {
public:
    struct EditorReferences {
        Ref<Image> FillHeart;
        Ref<Text> TimeText;
    };
    EditorReferences references;
    int TimeToDisappear = 5;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Restarts the count from TimeToDisappear; called each time the pop-up opens.
    void StartTimer();
    // Ends the count without dismissing (the reward came, or the pop-up is closing).
    void StopTimer();
    // The accept button: asks for the video, whose reward revives the human.
    void RequestVideo();

    int CurrentTime() const { return _currentTime; }
    bool Counting() const { return _counting; }
    Button* extraLifeButton() const { return _extraLifeBtn.get(); }

private:
    Routine CountDown();
    void OnReward();

    int _currentTime = 5;
    Ref<Button> _extraLifeBtn;
    RoutineHandle _countDown;
    bool _counting = false;
    Tween _fill;
    Sequence _pulse;
};
