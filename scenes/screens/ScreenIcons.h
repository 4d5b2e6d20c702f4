#pragma once
#include <memory>

#include "platform/render/Sprite.h"

// The screens' pictures, drawn once at start-up as smooth white shapes that an image's colour
// tints: icons for the buttons and the HUD, the heart of the revive offer, the victory burst.
class ScreenIcons {
public:
    static std::shared_ptr<Sprite> Heart();
    static std::shared_ptr<Sprite> Gear();
    static std::shared_ptr<Sprite> Vibration();
    static std::shared_ptr<Sprite> VibrationOff();
    static std::shared_ptr<Sprite> Music();
    static std::shared_ptr<Sprite> MusicOff();
    static std::shared_ptr<Sprite> Shield();
    static std::shared_ptr<Sprite> Play();
    static std::shared_ptr<Sprite> Home();
    static std::shared_ptr<Sprite> Crosshair();
    static std::shared_ptr<Sprite> Coin();
    static std::shared_ptr<Sprite> Video();
    static std::shared_ptr<Sprite> Pencil();
    static std::shared_ptr<Sprite> Crown();
    static std::shared_ptr<Sprite> Burst();
    static std::shared_ptr<Sprite> Exit();
    static std::shared_ptr<Sprite> Globe();
    static std::shared_ptr<Sprite> Pictures();
    // A framed landscape split by a crack, its right piece knocked askew: a picture that cannot
    // be shown.
    static std::shared_ptr<Sprite> BrokenPicture();
    // The skins button's T-shirt and a close cross.
    static std::shared_ptr<Sprite> Shirt();
    static std::shared_ptr<Sprite> Cross();
    // The tutorial's pictures: a thumb on the joystick, a trail leaving a zone, the captured
    // loop, and a trail being cut.
    static std::shared_ptr<Sprite> TutorialSteer();
    static std::shared_ptr<Sprite> TutorialTrail();
    static std::shared_ptr<Sprite> TutorialCapture();
    static std::shared_ptr<Sprite> TutorialDanger();
};
