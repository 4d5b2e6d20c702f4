#pragma once
#include <memory>
#include <string>

#include "core/types/Color.h"

class Sprite;
class Texture2D;

// Pictures of skin models taken by the game's own renderer: a camera on a stage far from the
// board looks at the model from the front and above, fitted to its size.
class SkinPicture {
public:
    static constexpr int kIconSize = 192;
    // A size x size picture of the model template `templateName`; `background` fills the rest
    // (transparent by default). Null when the template is unknown.
    // `tiltDegrees` tips the model back from straight above (the game's camera sees it from 25
    // degrees, icons from further round the front); `turnDegrees` turns it about its own up.
    static std::shared_ptr<Texture2D> Render(const std::string& templateName, int size,
                                             Color background = Color::clear(), float turnDegrees = 150.f,
                                             float tiltDegrees = kIconTilt);
    static constexpr float kIconTilt = 62.f;
    static constexpr float kGameTilt = 25.f;
    // The icon of a skin, made once per process and then shared.
    static std::shared_ptr<Sprite> Icon(const std::string& templateName);
    // Forgets the icons made so far.
    static void ClearIcons();
};
