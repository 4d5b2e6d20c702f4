/*
 * Colours the zone and its shadow mesh once at start, then shifts the shadow down by an amount
 * that follows the zone's height.
 */
#include "territory/EndGameZone.h"

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

void EndGameZone::Start() {
    if (Renderer* own = GetComponent<Renderer>()) {
        MaterialPropertyBlock block;
        // Read first so that the block's other properties survive when it is set back.
        own->GetPropertyBlock(block);
        block.SetColor("_Color", Color);
        own->SetPropertyBlock(block);
    }
    MeshFilter* shadow = ShadowMesh.get();
    if (!shadow) return;
    if (Renderer* r = shadow->gameObject()->GetComponent<Renderer>()) {
        propBlock.Clear();
        r->GetPropertyBlock(propBlock);
        propBlock.SetColor("_Color", ShadowColor);
        r->SetPropertyBlock(propBlock);
    }
    // Without a fitted box the mesh's own height gives the shadow its lip.
    float height = 0.f;
    if (auto* box = GetComponent<BoxCollider2D>())
        height = box->size().y;
    else if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh())
        height = filter->sharedMesh()->bounds().size.y;
    Transform* t = shadow->transform();
    // The shift is a thirtieth of the height, against the zone's own up axis: height 6 gives 6 / 3
    // * 0.1 = 0.2, and height 0 leaves the shadow in place.
    t->SetLocalPosition(t->localPosition() - transform()->up() * (height / 3.f) * 0.1f);
}
