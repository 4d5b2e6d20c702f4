/*
 * Picks a skin, puts its model on the participant and spreads its look. Apply calls ChooseSkin,
 * instantiates the model, then, for any skin but the cube, passes the materials and colours of the
 * model's Skin component to the zone, its shadows, the explosion and the trails. With the cube,
 * colour flows the other way, from the zone to the player. A missing player, skin or model makes
 * Apply return false before it changes anything on the player.
 */
#include "progression/UseSkin.h"

#include "core/types/Random.h"
#include "participants/Player.h"
#include "platform/log/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "progression/SkinSwitches.h"
#include "territory/Zone.h"

namespace {

Renderer* RendererOf(const Ref<MeshFilter>& filter) {
    MeshFilter* f = filter.get();
    return f ? f->gameObject()->GetComponent<Renderer>() : nullptr;
}

// The block is loaded from the renderer first, so its other properties survive and only the colour
// changes.
void TintWith(Renderer* r, MaterialPropertyBlock& block, Color c) {
    if (!r) return;
    r->GetPropertyBlock(block);
    block.SetColor("_Color", c);
    r->SetPropertyBlock(block);
}

// A trail material wins over the trail colour: with one, the line's start and end colours stay as
// they were.
void SetLine(LineRenderer* line, const ::Skin& look) {
    if (!line) return;
    if (look.TrailMaterial) {
        line->SetSharedMaterial(look.TrailMaterial);
        return;
    }
    line->startColor = look.TrailColor;
    line->endColor = look.TrailColor;
}

}  // namespace

SkinParameter::Skin* UseSkin::ChooseSkin() const {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!inventory) return nullptr;
    Player* p = _player.get();
    // Owner 1 is treated as the human and skips the draw; a missing Player component falls through
    // to the bot's rule.
    if (p && p->OwnerID == 1) return inventory->GetCurrentSkin();
    float draw = Random::Range(0.f, 99.f);
    if (draw <= kBotSkinDraw && SkinSwitches::SkinsOn()) return inventory->GetRandomSkin();
    return inventory->GetSkin(InventoryManager::CUBE);
}

bool UseSkin::Apply() {
    _player = GetComponent<Player>();
    Player* player = _player.get();
    if (!player) return false;
    skin = ChooseSkin();
    if (!skin) return false;
    // Takes the first container that is set: this component's own, then the player's, then this
    // object's transform.
    Transform* container = SkinContainer
                               ? SkinContainer.get()
                               : (player->SkinContainer ? player->SkinContainer.get() : transform());
    SceneObject* model = Engine::Instantiate(skin->skinGo, container);
    if (!model) return false;
    bool cube = skin->id == InventoryManager::CUBE;
    player->SetCrownOffset(skin->crownOffset);

    if (!cube) {
        ::Skin* look = container->gameObject()->GetComponentInChildren<::Skin>(true);
        Zone* zone = player->PlayerZone();
        if (!look) {
            // The model is still worn in this case and Apply returns true; the zone and the trails
            // just keep the colours they had.
            Log::Error("UseSkin: the model of " + skin->id + " has no Skin component");
        } else {
            if (zone) {
                Renderer* zoneRenderers[3] = {zone->GetComponent<Renderer>(), RendererOf(zone->CreatedMesh),
                                              RendererOf(zone->MaskMesh)};
                if (look->ZoneMaterial) {
                    // Same order as zoneRenderers. Lower queues draw first, so the created area
                    // (3000) comes first, the mask (3001) next and the zone (3002) on top.
                    const int queues[3] = {kQueueZone, kQueueCreated, kQueueMask};
                    for (int i = 0; i < 3; ++i) {
                        Renderer* r = zoneRenderers[i];
                        if (!r) continue;
                        r->SetSharedMaterial(look->ZoneMaterial);
                        r->material()->SetRenderQueue(queues[i]);
                        // The palette tint the zone put in its block would cover the material's look.
                        MaterialPropertyBlock block;
                        TintWith(r, block, look->ZoneMaterial->color());
                    }
                } else {
                    MaterialPropertyBlock block;
                    for (Renderer* r : zoneRenderers) TintWith(r, block, look->ZoneColor);
                }
                MaterialPropertyBlock shadowBlock;
                TintWith(RendererOf(zone->ShadowMesh), shadowBlock, look->ZoneShadowColor);
                MaterialPropertyBlock startBlock;
                TintWith(zone->ShadowStartRenderer.get(), startBlock, look->ZoneShadowColor);
            }
            player->SetExplosionColor(look->ExplosionColor);
            if (zone) {
                // The tints above change only what is drawn; these fields carry the skin's colours
                // to code that reads them from the zone.
                zone->ScoreColor = look->ZoneShadowColor;
                zone->ShadowColor = look->ZoneShadowColor;
                zone->Color = look->ZoneColor;
            }
            SetLine(player->LineRenderer(), *look);
            SetLine(player->LineRendererForBurning.get(), *look);
        }
    }

    player->Skin = model;
    if (!player->IsIA) model->SetActive(false);  // the start animation shows it
    // The cube has no look of its own to spread, so it takes the zone's colour.
    if (cube && player->PlayerZone()) player->SetColor(player->PlayerZone()->Color);
    player->SkinId = skin->id;
    return true;
}
