#include "platform/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

struct JobHandle::State {
    std::function<void()> work;
    std::atomic<int> phase{0};  // 0 queued, 1 running, 2 done; waited on by Complete
    bool workersOnly = false;   // never taken over by a waiting caller
};

namespace {
// The cores this process may run on: a process pinned to two of fifteen gets one worker, not
// fourteen threads fighting over two cores.
unsigned UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

class Pool {
public:
    Pool() {
        unsigned n = UsableCores();
        int count = n >= 2 ? static_cast<int>(n) - 1 : 1;
        for (int i = 0; i < count; ++i) _threads.emplace_back([this] { Loop(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        for (auto& t : _threads) t.join();
    }
    void Push(std::shared_ptr<JobHandle::State> s) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(s));
            _queued.store(_queue.size(), std::memory_order_relaxed);
            ++_pending;
            if (_held) {
                _unwoken = true;
                return;
            }
            // A worker already on its way takes this job too, and wakes the next one if more
            // wait: a batch costs its caller one wake, not one per job.
            if (!TakeWake()) return;
        }
        _wake.notify_one();
    }
    // Runs the first queued job a caller may take on the caller; false when there is none.
    bool HelpOne() {
        std::shared_ptr<JobHandle::State> s;
        {
            std::lock_guard lock(_mutex);
            auto it =
                std::find_if(_queue.begin(), _queue.end(), [](const auto& q) { return !q->workersOnly; });
            if (it == _queue.end()) return false;
            s = std::move(*it);
            _queue.erase(it);
            _queued.store(_queue.size(), std::memory_order_relaxed);
        }
        Run(*s);
        Finished();
        return true;
    }
    void Hold() {
        std::lock_guard lock(_mutex);
        _held = true;
    }
    void Release() {
        bool wake;
        {
            std::lock_guard lock(_mutex);
            _held = false;
            wake = _unwoken && !_queue.empty() && TakeWake();
            _unwoken = false;
        }
        if (wake) _wake.notify_one();
    }
    void WaitIdle() {
        Release();
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _pending == 0; });
    }
    int Count() const { return static_cast<int>(_threads.size()); }

    static void Run(JobHandle::State& s) {
        int expected = 0;
        if (!s.phase.compare_exchange_strong(expected, 1)) return;  // someone else took it
        s.work();
        s.work = nullptr;
        s.phase.store(2);
        s.phase.notify_all();
    }
    void Finished() {
        std::lock_guard lock(_mutex);
        if (--_pending == 0) _idle.notify_all();
    }

private:
    void Loop() {
        for (;;) {
            std::shared_ptr<JobHandle::State> s;
            bool more;
            {
                std::unique_lock lock(_mutex);
                if (!_stop && _queue.empty()) {
                    // Jobs come in bursts (a frame's zones, a page of pictures): look out for the
                    // next one a moment before sleeping, so its caller need not wake us.
                    ++_spinning;
                    lock.unlock();
                    const auto until = std::chrono::steady_clock::now() + kLookOut;
                    while (_queued.load(std::memory_order_relaxed) == 0 &&
                           std::chrono::steady_clock::now() < until)
                        std::this_thread::yield();
                    lock.lock();
                    --_spinning;
                }
                while (!_stop && _queue.empty()) {
                    ++_sleeping;
                    _wake.wait(lock);
                    --_sleeping;
                    if (_waking > 0) --_waking;
                }
                if (_stop && _queue.empty()) return;
                s = std::move(_queue.front());
                _queue.pop_front();
                _queued.store(_queue.size(), std::memory_order_relaxed);
                more = !_queue.empty() && TakeWake();
            }
            // Pass the wake on: whoever queued the rest woke only one of us.
            if (more) _wake.notify_one();
            Run(*s);
            Finished();
        }
    }
    // Whether a sleeping worker is left that no wake is already on its way to and no worker is
    // looking out for work (under the lock); if so, counts the wake the caller is about to send.
    bool TakeWake() {
        if (_spinning > 0 || _sleeping <= _waking) return false;
        ++_waking;
        return true;
    }
    std::vector<std::thread> _threads;
    std::deque<std::shared_ptr<JobHandle::State>> _queue;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    int _pending = 0;
    bool _stop = false;
    bool _held = false;     // Schedule queues without waking anyone
    bool _unwoken = false;  // jobs were queued while held
    static constexpr std::chrono::microseconds kLookOut{30};
    std::atomic<size_t> _queued{0};  // the queue's length, read without the lock
    int _spinning = 0;               // workers looking out for work before they sleep
    int _sleeping = 0;               // workers waiting for a wake
    int _waking = 0;                 // wakes sent that no worker has woken from yet
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

bool JobHandle::IsCompleted() const {
    return _state && _state->phase.load() == 2;
}

void JobHandle::Complete() const {
    if (!_state) return;
    Pool::Run(*_state);  // no-op if a worker already has it
    if (_state->phase.load() == 2) return;
    // A worker has it: help with the rest of the queue meanwhile (a batch waited on together
    // finishes sooner), then give a short job a moment before sleeping on it.
    while (_state->phase.load() != 2 && ThePool().HelpOne()) {
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (_state->phase.load() != 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    for (int p = _state->phase.load(); p != 2; p = _state->phase.load()) _state->phase.wait(p);
}

namespace {
std::atomic<bool> gDeterministic{false};
}

void JobSystem::SetDeterministic(bool on) {
    gDeterministic = on;
}
bool JobSystem::IsDeterministic() {
    return gDeterministic.load();
}

JobHandle JobSystem::Schedule(std::function<void()> work) {
    return Queue(std::move(work), false);
}

JobHandle JobSystem::ScheduleLong(std::function<void()> work) {
    return Queue(std::move(work), true);
}

JobHandle JobSystem::Queue(std::function<void()> work, bool workersOnly) {
    JobHandle h;
    h._state = std::make_shared<JobHandle::State>();
    h._state->work = std::move(work);
    h._state->workersOnly = workersOnly;
    if (gDeterministic.load()) {
        Pool::Run(*h._state);
        return h;
    }
    ThePool().Push(h._state);
    return h;
}

int JobSystem::WorkerCount() {
    return ThePool().Count();
}
void JobSystem::HoldWakes() {
    ThePool().Hold();
}
void JobSystem::ReleaseWakes() {
    ThePool().Release();
}
void JobSystem::WaitIdle() {
    ThePool().WaitIdle();
}
