#pragma once
#include <string>

#include "platform/scene/Scene.h"

class GameManager;
class UIManager;

// One A/B variant of the game: a component on a child of the FeatureManager object. Applying it
// turns some of GameManager's switches on (never off); it is in force when its object is active.
class AbstractFeature : public Component {
public:
    // Both states apply; the label only tells the team how far the test has gone.
    enum class State { Testing = 0, Validated = 1 };

    State state = State::Testing;
    std::string ABGroup;  // the test group's label; the game does not read it

    void ApplyTesting() { OnApplyTesting(); }
    void ForceApplyTesting() { OnApplyTesting(); }

protected:
    virtual void OnApplyTesting() = 0;

    // The managers a variant touches; null (with a warning) when the scene forgot to create them
    // before the FeatureManager.
    GameManager* Game() const;
    UIManager* Screens() const;
    // The home screen's skin button and coin counter, when the scene has them.
    void ShowSkinButton() const;
    void ShowCoinsCounter() const;
    // The alternative home layout; needs EnableNewHome already on.
    void SetNewHome() const;
};
