#pragma once
#include <functional>
#include <memory>

// A pool of worker threads for background work (territory triangulation, mostly).
// Jobs share nothing with the main thread but what their closure owns; the handle is the only link.
class JobHandle {
public:
    JobHandle() = default;
    bool IsValid() const { return _state != nullptr; }
    // True once the job has finished running on its worker.
    bool IsCompleted() const;
    // Blocks until the job has finished (runs it here if no worker has taken it yet).
    void Complete() const;

    struct State;  // defined by the pool

private:
    friend class JobSystem;
    std::shared_ptr<State> _state;
};

class JobSystem {
public:
    static JobHandle Schedule(std::function<void()> work);
    // For work of milliseconds (a picture's decode): only workers run it. A caller waiting on
    // another job helps with short queued ones, and a long one there would cost it a frame.
    static JobHandle ScheduleLong(std::function<void()> work);
    // Number of worker threads (at least one).
    static int WorkerCount();
    // Waits for every queued job; used on shutdown and between tests.
    static void WaitIdle();
    // Waking a sleeping worker costs its caller a system call and, on a busy machine, several
    // microseconds; queuing costs almost nothing. While wakes are held (the frame's update
    // phases), Schedule only queues, and ReleaseWakes wakes one worker for everything queued (a
    // worker that takes a job wakes the next one while more wait). A job nobody woke still runs:
    // Complete runs it on the caller, WaitIdle wakes the workers first.
    static void HoldWakes();
    static void ReleaseWakes();
    // Deterministic mode (seeded headless runs and tests): a job runs to completion inside
    // Schedule, so its first poll always finds it done and results never depend on thread timing.
    static void SetDeterministic(bool on);
    static bool IsDeterministic();

private:
    static JobHandle Queue(std::function<void()> work, bool workersOnly);
};
