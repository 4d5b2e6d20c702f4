#pragma once
#include <chrono>
#include <cstdint>

// Main-thread time spent in the participants' heavier steps, summed since the last Reset: the
// bots' decision step, and captures with the cuts they cause (triangulation included when jobs run
// inline). Read by the match benchmark; cheap enough to stay on.
struct ParticipantCosts {
    static inline int64_t botNanos = 0;
    static inline int64_t captureNanos = 0;
    static inline int captures = 0;
    static inline int pathRequests = 0;
    static void Reset() {
        botNanos = captureNanos = 0;
        captures = pathRequests = 0;
    }

    // Adds the lifetime of the scope to a counter.
    class Scope {
    public:
        explicit Scope(int64_t& counter) : _counter(counter), _begin(std::chrono::steady_clock::now()) {}
        ~Scope() {
            _counter += std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - _begin)
                            .count();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        int64_t& _counter;
        std::chrono::steady_clock::time_point _begin;
    };
};
