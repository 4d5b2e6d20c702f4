/*
 * Animates the level bar's fill and ties the bar's life to what it follows. SetFill replaces the
 * sequence held in _fill with a new one, Update destroys the object once its FollowTarget has
 * nothing to follow, and OnDestroy kills a sequence that is still running.
 */
#include "participants/ProgressCanvas.h"

#include "core/FollowTarget.h"
#include "core/types/Maths.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

void ProgressCanvas::Update() {
    // The participant went away without taking its bar along.
    auto* follow = GetComponent<FollowTarget>();
    if (!follow || !follow->Target()) Engine::Destroy(gameObject());
}

void ProgressCanvas::OnDestroy() {
    _fill.Kill();
}

void ProgressCanvas::SetFill(int amount, bool passedLevel) {
    Image* image = references.LevelProgress.get();
    if (!image) return;
    Ref<Image> ref(image);
    auto getter = [ref] { return ref ? ref->fillAmount() : 0.f; };
    auto setter = [ref](float v) {
        if (ref) ref->SetFillAmount(v);
    };
    // The fill never shows below empty: negative experience keeps the bar at its lowest.
    float target = Maths::Clamp01(static_cast<float>(amount) / 100.f);
    _fill.Kill();
    _fill = Sequence::Create();
    if (passedLevel) {
        // With amount 30 and a passed level the bar runs to 1 in 0.15 s, then to 0.3 in another
        // 0.15 s: as long as the plain move.
        _fill.Append(Tween::To(TweenTarget(image), getter, setter, 1.f, 0.15f))
            .Append(Tween::To(TweenTarget(image), getter, setter, target, 0.15f));
    } else {
        _fill.Append(Tween::To(TweenTarget(image), getter, setter, target, 0.3f));
    }
}

void ProgressCanvas::SetLevelBarColor(Color color) {
    if (Image* image = references.LevelProgress.get()) image->color = color;
}
