#pragma once
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/ScreenDrawable.h"

class Camera;
class Player;

// Small arrows at the screen's edge, in a rival's colour, pointing at rivals just off screen whose
// body or trail is near the human: danger, or a trail to cut, that the screen does not show yet.
// Drawn over the board and under the HUD.
class RivalArrows : public ScreenDrawable {
public:
    struct Arrow {
        Vector2 tip;        // viewport pixels, y up from the bottom-left corner
        Vector2 direction;  // unit, from the human towards the rival
        Color color;
        const Player* rival = nullptr;
    };

    // A rival counts while its body is within kNearBody camera half-heights of the human, or a
    // point of its trail within kNearTrail units of him, and its body is off screen.
    static constexpr float kNearBody = 1.6f;
    static constexpr float kNearTrail = 8.f;
    // How far inside the edge the tips sit, and an arrow's length, in pixels.
    static constexpr float kInset = 30.f, kSize = 26.f;

    static std::vector<Arrow> Find(const Camera& camera, const Player& human,
                                   const std::vector<Player*>& rivals);

    Camera* TargetCamera() const override;
    int SortingOrder() const override { return -100; }
    void Draw(DrawList& list, const RenderView& view) override;
};
