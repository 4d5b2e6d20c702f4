#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/ui/UiAffine.h"

class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutGroup;
class Mask;
class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,  // over everything, one canvas unit = one screen pixel / scale factor
    ScreenSpaceCamera,   // placed in front of worldCamera and drawn with it
    WorldSpace,          // a rectangle in the world, drawn with worldCamera (or the main camera)
};

// The root of a UI tree. The canvas sizes and places its own RectTransform to cover the screen
// (or the camera's view) and draws every graphic under it in hierarchy order: later siblings
// over earlier ones. A canvas under another canvas draws its subtree separately, on top of its
// parent when overrideSorting gives it a higher sorting order (drop-down lists do this).
class Canvas : public ScreenDrawable {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;  // camera mode: distance in front of the camera
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases: use sortingOrder instead of the root's
    float referencePixelsPerUnit = 100.f;

    // Screen pixels per canvas unit (set by a CanvasScaler).
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose subtree holds `object` (the nearest enabled one above it).
    static Canvas* Of(const SceneObject* object);
    // The camera that shows this canvas (camera and world modes), or null for the overlay.
    Camera* EventCamera() const;
    // Draw order among canvases: higher draws later, on top (and wins ray casts).
    struct OrderKey {
        int pass;        // 0 camera canvases, 1 overlay
        float camera;    // camera depth
        int sorting;     // sorting order
        uint64_t order;  // creation
        bool operator<(const OrderKey& o) const;
    };
    OrderKey DrawOrder() const;

    // Places and sizes a root canvas for the current screen and camera; RefreshLayout calls it
    // every frame, game code may call it after changing the screen.
    void UpdateRoot();
    // Brings a root canvas's layout up to date for this frame (the event system and Draw call
    // it): places the root, runs the content size fitters and layout groups, then re-places the
    // rectangles under whatever changed since the last time (a rectangle's values, a moved or
    // re-parented element, the root's size) and nothing else. A tree that did not change costs
    // a comparison per element; nested canvases are laid out with their root.
    void RefreshLayout();
    // How many parts of the tree (the whole tree, or one changed element with what is under it)
    // were re-placed so far: for tests.
    int layoutPasses() const { return _layout.passes; }
    // Screen point onto the canvas plane (world units).
    Vector3 ScreenToWorld(Vector2 screen) const;
    Vector2 WorldToScreen(Vector3 world) const;
    // Local space of a transform under this canvas to screen pixels.
    UiAffine LocalToScreen(const Transform* t) const;

    // One graphic in drawing order with what its ancestors impose on it.
    struct Item {
        Graphic* graphic = nullptr;
        float alpha = 1.f;           // product of the canvas groups above it
        bool blocksRaycasts = true;  // no canvas group above it turns ray casts off
        bool clipped = false;        // a RectMask2D above it clips it to `clip`
        Rect clip;                   // screen pixels, y up
        int depth = 0;               // drawing order inside the canvas
        bool visible = true;         // false for a mask's hidden graphic (still hit by ray casts)
    };
    // Every active graphic of this canvas's own subtree (not nested canvases'), in draw order.
    // The tree is gathered once per change of its shape (activity, order, parents, components
    // and their enabled flags); each call then only combines the groups' alphas and the masks'
    // rectangles of the gathered elements.
    void CollectItems(std::vector<Item>& out) const;
    // The same from a walk of the whole tree: what CollectItems must always equal.
    void WalkItems(std::vector<Item>& out) const;
    // How often the tree was gathered for CollectItems: for tests.
    int itemGathers() const { return _items.gathers; }
    // The raycaster on the root canvas, if any (the event system asks every frame).
    GraphicRaycaster* raycaster() const;

    Camera* TargetCamera() const override;
    int SortingOrder() const override;
    void Draw(DrawList& list, const RenderView& view) override;

    void OnEnable() override;
    void OnDisable() override;

    Canvas();

private:
    void Walk(Transform* t, float alpha, bool blocks, bool clipped, Rect clip, std::vector<Item>& out) const;
    // An element of the gathered tree that matters to drawing: a graphic, groups, or a clip.
    struct Node {
        Graphic* graphic = nullptr;  // enabled
        Mask* mask = nullptr;        // enabled
        bool clips = false;          // an enabled Mask or RectMask2D: clips what is under it
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;            // the clip's rectangle (made when first needed)
        uint32_t firstGroup = 0, groupCount = 0;  // enabled groups, in `groups`
        uint32_t end = 0;                         // one past its subtree in `nodes`
    };
    struct ItemCache {
        uint64_t tree = ~uint64_t(0);
        std::vector<Node> nodes;  // parents first
        std::vector<CanvasGroup*> groups;
        std::vector<CanvasGroup*> above;  // enabled groups above the canvas, nearest first
        GraphicRaycaster* raycaster = nullptr;
        int gathers = 0;
    };
    const ItemCache& Items() const;
    void GatherItems() const;
    void Combine(size_t node, float alpha, bool blocks, bool clipped, Rect clip,
                 std::vector<Item>& out) const;
    // The enabled canvas highest above (or this one), walked once per change of the tree.
    Canvas* FindRoot() const;
    mutable uint64_t _rootTree = ~uint64_t(0);
    mutable Canvas* _root = nullptr;
    // What the layout depends on, gathered again whenever the tree changes shape.
    struct Watched {
        RectTransform* rect;
        const Transform* transform;
        size_t end;  // one past the last element of its subtree in `watched`
        uint32_t version = 0, changes = 0;
        bool active = true;  // inactive parts are re-placed when they become active (a new gather)
    };
    struct LayoutCache {
        uint64_t tree = ~uint64_t(0);  // the tree's version when gathered
        bool root = true;
        bool placedAll = false;  // the whole tree was laid out since it was gathered
        Canvas* rootCanvas = nullptr;
        CanvasScaler* scaler = nullptr;
        std::vector<Watched> watched;             // this canvas's tree, parents first
        std::vector<ContentSizeFitter*> fitters;  // deepest first
        std::vector<LayoutGroup*> groups;         // outermost first
        int passes = 0;
    };
    void GatherLayout();
    LayoutCache& Layout();
    void PlaceRoot(RectTransform* rt);
    void Resync(size_t first, size_t end);

    LayoutCache _layout;
    mutable ItemCache _items;
    std::vector<Item> _drawItems;
    float _scaleFactor = 1.f;
    uint64_t _order = 0;
    bool _warnedScale = false;
};
