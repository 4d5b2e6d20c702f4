#pragma once
// The recorded real-match frame the render benchmarks draw: one seeded match played a minute in
// at w x h without drawing, the human kept playing and one more frame stepped.
#include <benchmark/benchmark.h>

#include "bench/BenchMatch.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/RenderService.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/Platform.h"

namespace bench {

// Drawing stays as `drawing` says for the timed loop. False, with the benchmark skipped, when
// there is no software surface.
inline bool StartRealMatch(benchmark::State& state, int w, int h, bool drawing) {
    bool ok = true;
    RenderService::SetDrawing(false);
    StartMatch(
        7, true,
        [&] {
            ok = Platform::Init({true, w, h, "bench"});
        },
        {}, 3600);
    RenderService::SetDrawing(drawing || !ok);
    if (!ok) {
        state.SkipWithError("no software surface");
        return false;
    }
    KeepHumanPlaying();
    Engine::Step(kFrameStep);
    return true;
}

inline void EndRealMatch() {
    RenderService::SetDrawing(true);
    Engine::Reset();
    JobSystem::SetDeterministic(false);
    Platform::Shutdown();
}

}  // namespace bench
