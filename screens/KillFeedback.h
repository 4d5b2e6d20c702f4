#pragma once
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

class Camera;
class FloatingText;

// A rival cut by the human: "You cut NAME" over his head and a short shake of the camera. Also
// keeps a bot's death burst from playing where the ranking panel covers it.
class KillFeedback : public Component {
public:
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeAmplitude = 0.35f;  // world units at the start, fading out

    // The dictionary's "You cut NAME" with the name put in.
    static std::string KillText(const std::string& victim);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool Shaking() const { return _shakeLeft > 0.f; }
    FloatingText* LastText() const { return _text.get(); }

private:
    bool UnderRanking(Vector3 world) const;
    void Unshake();

    std::vector<MatchEvents::Subscription> _subscriptions;
    Ref<FloatingText> _text;
    Ref<Camera> _camera;
    float _shakeLeft = 0.f;
    float _shakeTime = 0.f;
    Vector3 _applied;  // the offset the camera carries now
};
