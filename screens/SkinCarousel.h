#pragma once
#include <unordered_map>
#include <vector>

#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/input/IBeginDragHandler.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IEndDragHandler.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

class Camera;
class Image;
class RectTransform;
class SkinList;
class SkinSlot;
class Text;

// The skin menu's strip: one slot per skin, dragged sideways; the slot nearest the middle snaps
// there, grows and spins its model under a light of the skin's colour, and the menu shows how to
// get it (its achievement and progress, or its price) or a button to wear it.
//
// The models live in Cam's world, each at the place its slot shows on Cam's picture, so the
// strip's units are Cam's: a drag across the whole picture moves the strip kDragUnits.
class SkinCarousel : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static constexpr float kOpenHeight = 106.f;
    static constexpr float kOpenDuration = 0.15f;
    static constexpr float kCloseDuration = 0.05f;
    static constexpr float kSnapDuration = 0.25f;
    static constexpr float kBarDuration = 0.25f;
    static constexpr float kDragUnits = 7.f;
    static constexpr float kSideScale = 0.7f;
    static constexpr float kSpinDegreesPerSecond = 50.f;
    // Distances to the middle closer than this count as equal.
    static constexpr float kTieDistance = 1e-4f;
    // The carousel's models draw on this layer, which only Cam sees.
    static constexpr int kModelLayer = 13;

    // Editor references.
    Ref<SkinList> SlotList;
    Ref<RectTransform> Content;
    Ref<Camera> Cam;
    // Where Cam's picture shows on screen; none when Cam draws straight onto the screen.
    Ref<RectTransform> CamView;
    // Parent of the models: under the UI's camera skin container, near Cam.
    Ref<Transform> ModelRoot;
    Ref<Text> AchievementDesc;
    Ref<SceneObject> SelectButton;
    Ref<SceneObject> Completion;
    Ref<Image> CompletionBar;
    Ref<Image> CompletionBarShadow;
    Ref<Text> CompletionValue;
    Ref<Text> CoinsCounter;
    Ref<SceneObject> CoinsCounterContainer;
    Ref<Text> SkinPrice;
    Ref<SceneObject> SkinPriceContainer;
    Ref<Text> SkinDisabledPrice;
    Ref<SceneObject> SkinDisabledPriceContainer;
    // The centred skin's name and the note that it is the worn one (optional).
    Ref<Text> SkinName;
    Ref<SceneObject> WornLabel;

    SkinCarousel();
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Init();
    void SelectCurrentSkin();
    void Snap();
    void ScaleCenteredItem();
    void Select();
    void PurchaseSkin();
    void Close();

    // The slot nearest the middle (earlier on a tie), or null without slots.
    SceneObject* GetClosestFromCenter() const;
    SceneObject* GetItemBySkin(const std::string& id) const;
    // Where an item's slot shows, in Cam's world.
    Vector3 ItemPosition(const SceneObject* item) const;
    // A screen point as Cam's viewport point.
    Vector3 ScreenToViewport(Vector2 screen) const;
    // Moves the strip sideways by `dx` of Cam's units.
    void MoveContent(float dx);

    // State, for tests and tools.
    bool Inited() const { return _inited; }
    bool Opening() const { return _opening; }
    const std::vector<Ref<SceneObject>>& Items() const { return _items; }
    SceneObject* ModelOf(const SceneObject* item) const;
    SkinSlot* CenteredSlot() const;
    Vector3 Center() const { return _center; }
    float OrigHeight() const { return _origHeight; }
    // The panel's unrolled height for the window's shape (the window was resized): it unrolls to
    // it, stays at it, or opens to it next time.
    void SetFullHeight(float height);

private:
    Routine InitAtEndOfFrame();
    RectTransform* Panel() const;
    void DestroyModels();
    void FollowSlots();
    void ShowCoinView(SkinSlot* slot);
    void ShowAchievementView(SkinSlot* slot);
    float ContentUnitsPerCamUnit() const;

    bool _startDrag = false;  // kept for the layout
    Vector3 _lastPosition;
    Vector3 _center;
    std::vector<Ref<SceneObject>> _items;
    std::unordered_map<const SceneObject*, Ref<SceneObject>> _items_Skin3D;
    // Each model's turn as made, to face the front again when it stops spinning.
    std::unordered_map<const SceneObject*, Quaternion> _restRotations;
    Tween _tweenMove;
    Tween _tweenScale;
    Tween _tweenCompletionBar;
    Tween _tweenCompletionBarShadow;
    Tween _tweenHeight;
    RoutineHandle _initRoutine;
    bool _inited = false;
    bool _opening = false;
    bool _closing = false;
    float _origHeight = 0.f;
};
