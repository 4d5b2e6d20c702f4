#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Sprite;

// The skin catalogue: every skin a participant can wear, in catalogue order (the order used
// everywhere: collection rows, random draws, slot levels).
struct SkinParameter {
    // One catalogue skin. Loaded records are shared by reference; the inventory keeps working
    // copies of them.
    struct Skin {
        // Owned from the start and the fallback current skin.
        bool defaultSkin = false;
        // Owned; in the catalogue data, owned from the start.
        bool unlocked = false;
        // Unique, case-sensitive; the plain cube is "CUBE".
        std::string id;
        // Name of the model template; its root carries one Skin component.
        std::string skinGo;
        // Picture for the banner, the pop-ups and the collection (rendered from the model).
        std::shared_ptr<Sprite> icon;
        // How far above this model the king's crown floats.
        float crownOffset = 0.f;
        // Coins it costs in the coin variant; also the collection's sort key there.
        int price = 0;

        Skin() = default;
        Skin(const Skin& other) = default;
        Skin& operator=(const Skin& other) = default;
        Skin(bool newDefaultSkin, bool newUnlocked, std::string newId, std::string newGo,
             std::shared_ptr<Sprite> newIcon, float newCrownOffset, int newPrice)
            : defaultSkin(newDefaultSkin),
              unlocked(newUnlocked),
              id(std::move(newId)),
              skinGo(std::move(newGo)),
              icon(std::move(newIcon)),
              crownOffset(newCrownOffset),
              price(newPrice) {}
    };

    std::vector<Skin> skins;
};
