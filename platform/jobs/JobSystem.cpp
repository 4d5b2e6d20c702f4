#include "platform/jobs/JobSystem.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct JobHandle::State {
    std::function<void()> work;
    std::atomic<int> phase{0};  // 0 queued, 1 running, 2 done
    std::mutex mutex;
    std::condition_variable done;
};

namespace {
class Pool {
public:
    Pool() {
        unsigned n = std::thread::hardware_concurrency();
        int count = n > 2 ? static_cast<int>(n) - 1 : 1;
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
            ++_pending;
            if (_held) {
                _unwoken = true;
                return;
            }
        }
        _wake.notify_one();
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
            wake = _unwoken && !_queue.empty();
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
        {
            std::lock_guard lock(s.mutex);
            s.phase = 2;
        }
        s.done.notify_all();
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
                _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
                if (_stop && _queue.empty()) return;
                s = std::move(_queue.front());
                _queue.pop_front();
                more = !_queue.empty();
            }
            // Pass the wake on: whoever queued the rest woke only one of us.
            if (more) _wake.notify_one();
            Run(*s);
            Finished();
        }
    }
    std::vector<std::thread> _threads;
    std::deque<std::shared_ptr<JobHandle::State>> _queue;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    int _pending = 0;
    bool _stop = false;
    bool _held = false;     // Schedule queues without waking anyone
    bool _unwoken = false;  // jobs were queued while held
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
    std::unique_lock lock(_state->mutex);
    _state->done.wait(lock, [this] { return _state->phase.load() == 2; });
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
    JobHandle h;
    h._state = std::make_shared<JobHandle::State>();
    h._state->work = std::move(work);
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
