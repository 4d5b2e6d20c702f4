// 1,000 live tweens: the cost of the tween phase of one frame, and of a whole frame around it.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kTweens = 1000;

// A mix like a busy match: transform moves and scales, float values, and small sequences, all
// looping so that none retires while measured.
std::vector<float> gValues;

void Populate(int count) {
    Engine::Reset();
    gValues.assign(static_cast<size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        Transform* t = Engine::CreateObject("tweened")->transform();
        float d = 0.3f + 0.001f * static_cast<float>(i % 500);
        switch (i % 4) {
            case 0:
                Tweens::Move(t, {10.f, 5.f, 0.f}, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, 1.5f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2: {
                float* v = &gValues[static_cast<size_t>(i)];
                Tween::To(
                    t, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, d)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1);
                break;
            }
            default:
                // A sequence of two children counts as one live tween here, with two values stepped.
                Sequence::Create()
                    .Append(Tweens::LocalMoveZ(t, -1.f, d))
                    .Join(Tweens::Scale(t, 0.8f, d * 0.5f))
                    .AppendInterval(0.1f)
                    .SetLoops(-1);
                break;
        }
    }
}

void BM_TweenPhase1000(benchmark::State& state) {
    Populate(kTweens);
    Engine::Step(1.f / 60.f);  // sets the frame time the runner reads
    TweenRunner& runner = TweenRunner::Get();
    for (auto _ : state) runner.TweenStep();
    state.counters["live"] = runner.ActiveCount();
    Engine::Reset();
}
BENCHMARK(BM_TweenPhase1000)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Tweens(benchmark::State& state) {
    Populate(kTweens);
    for (auto _ : state) Engine::Step(1.f / 60.f);
    state.counters["live"] = TweenRunner::Get().ActiveCount();
    Engine::Reset();
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

// Creating and retiring: 100 short tweens started every frame (pop-ups, pulses).
void BM_Churn100PerFrame(benchmark::State& state) {
    Engine::Reset();
    Transform* t = Engine::CreateObject("pulse")->transform();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Tweens::Scale(t, 1.2f, 0.05f);
        Engine::Step(1.f / 60.f);
    }
    Engine::Reset();
}
BENCHMARK(BM_Churn100PerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
