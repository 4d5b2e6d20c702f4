#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// Timed routines: C++20 coroutines hosted by a component and resumed by the engine between frames.
//
//   Routine Blink() { for (;;) { co_await WaitSeconds{0.5f}; Toggle(); } }
//   StartCoroutine(Blink());
//
// A routine stops when its host's object is deactivated or destroyed, or when stopped by handle.
class Routine {
public:
    enum class Wait { None, Seconds, SecondsRealtime, Frames, EndOfFrame, Until };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;               // game clock (or real clock) time to resume at
        int frame = 0;                    // frame number to resume at (Frames, EndOfFrame)
        std::function<bool()> predicate;  // Until: resume when it returns true

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(_h, {}); }
    bool valid() const { return static_cast<bool>(_h); }

private:
    Handle _h;
};

// Identifies one started routine; empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
// The scheduler fills these in; awaiters use them to stamp their resume condition.
int CurrentFrame();
double GameTime();
double RealTime();
bool PastEndOfFrame();  // true once this frame's end-of-frame waits have been served
}  // namespace routine_detail

// Waits the given number of game-clock seconds (at least until the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::Wait::Seconds;
        p.until = routine_detail::GameTime() + seconds;
        p.frame = routine_detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// Waits real seconds, whatever the time scale.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::Wait::SecondsRealtime;
        p.until = routine_detail::RealTime() + seconds;
        p.frame = routine_detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// Waits `count` whole frames (resumes in the routine step of frame now + count).
struct WaitFrames {
    int count = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::Wait::Frames;
        p.frame = routine_detail::CurrentFrame() + (count < 1 ? 1 : count);
    }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitFrames {
    NextFrame() : WaitFrames{1} {}
};

// Waits for the end of the current frame (after rendering); from there, the end of the next one.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::Wait::EndOfFrame;
        p.frame = routine_detail::CurrentFrame() + (routine_detail::PastEndOfFrame() ? 1 : 0);
    }
    void await_resume() const noexcept {}
};

// Checks the predicate once per frame and resumes when it holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        p.wait = Routine::Wait::Until;
        p.predicate = predicate;
        p.frame = routine_detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};
