#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/android/AndroidActivity.h"

// A stand-in Android side for tests and demos: answers methods from a table (or a handler) and
// records every call it receives, in order.
class FakeAndroidActivity : public AndroidActivity {
public:
    struct Received {
        std::string method;
        std::vector<AndroidValue> args;
    };

    // The value `method` answers from now on.
    void SetAnswer(const std::string& method, AndroidValue value) { _answers[method] = std::move(value); }
    // Code run when `method` is called (after recording it); its result wins over SetAnswer.
    void SetHandler(const std::string& method,
                    std::function<AndroidValue(const std::vector<AndroidValue>&)> fn) {
        _handlers[method] = std::move(fn);
    }

    AndroidValue Call(const std::string& method, const std::vector<AndroidValue>& args) override {
        _calls.push_back({method, args});
        if (auto h = _handlers.find(method); h != _handlers.end()) return h->second(args);
        if (auto a = _answers.find(method); a != _answers.end()) return a->second;
        return {};
    }

    const std::vector<Received>& calls() const { return _calls; }
    int CountOf(const std::string& method) const {
        int n = 0;
        for (const Received& r : _calls) n += r.method == method ? 1 : 0;
        return n;
    }
    void ClearCalls() { _calls.clear(); }

private:
    std::map<std::string, AndroidValue> _answers;
    std::map<std::string, std::function<AndroidValue(const std::vector<AndroidValue>&)>> _handlers;
    std::vector<Received> _calls;
};
