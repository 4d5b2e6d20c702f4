#pragma once
#include <functional>
#include <utility>

#include "core/types/Color.h"
#include "core/types/Maths.h"
#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/tween/TweenCore.h"

// Unclamped blends, so that the back and elastic eases can overshoot.
inline float TweenLerp(float a, float b, float t) {
    return Maths::LerpUnclamped(a, b, t);
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
inline Color TweenLerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Quaternion TweenLerp(Quaternion a, Quaternion b, float t) {
    return Quaternion::LerpUnclamped(a, b, t);
}

// A tween of one value between a getter and a setter. The start value is read when the tween
// begins (after its delay), so tweens queued in a sequence start where the previous one ended.
template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    T StartValue() const { return _start; }
    T EndValue() const { return _end; }

protected:
    void Startup() override { _start = _getter(); }
    void RenderAt(double p) override {
        float e = EasedProgressAt(p);
        // The exact ends, not a blend that is off in the last bit.
        if (e == 1.f)
            _setter(_end);
        else if (e == 0.f)
            _setter(_start);
        else
            _setter(TweenLerp(_start, _end, e));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
};
