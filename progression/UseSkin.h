#pragma once
#include "participants/PlayerDresser.h"
#include "progression/SkinParameter.h"

class Player;

// Dresses its participant from the skin catalogue: the human wears his current skin; a bot wears
// a random one about one time in eleven while skins are on, else the plain cube. Any skin but the
// cube recolours the zone, its shadow and the trail from the model's Skin component.
class UseSkin : public PlayerDresser {
public:
    static constexpr int kQueueCreated = 3000;
    static constexpr int kQueueMask = 3001;
    static constexpr int kQueueZone = 3002;
    // A bot's draw from 0 to 99 at or below this wears a random skin.
    static constexpr float kBotSkinDraw = 9.f;

    // The chosen skin (null until Apply).
    SkinParameter::Skin* skin = nullptr;
    // Where the model goes; the participant's own skin container when unset.
    Ref<Transform> SkinContainer;

    // False when there is nothing to wear (no inventory, no such skin or model).
    bool Apply() override;

private:
    SkinParameter::Skin* ChooseSkin() const;
    Ref<Player> _player;
};
