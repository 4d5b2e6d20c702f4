#pragma once
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

// The libraries under SDL print their own complaints on stderr when a machine has no sound card
// or no display; the game says it once, in its log. Holds stderr shut while it lives.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        _saved = ::dup(STDERR_FILENO);
        if (_saved >= 0) ::dup2(null, STDERR_FILENO);
        ::close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        if (_saved < 0) return;
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};
