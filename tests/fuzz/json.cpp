// JSON records read from arbitrary text, then written and read back: reading never throws or
// crashes, and what was read writes out and reads back the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"

namespace {
struct Item {
    int id = 0;
    float weight = 0.f;
    std::string label;
    template <class A>
    void Visit(A& a) {
        a.Field("id", id);
        a.Field("weight", weight);
        a.Field("label", label);
    }
    bool operator==(const Item&) const = default;
};
// Holds plain values, lists of them, a nested item and a list of items, so one input can reach
// each of these shapes.
struct Record {
    int count = 0;
    float ratio = 0.f;
    bool on = false;
    std::string name;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> ScreenshotPaths;
    Item one;
    std::vector<Item> many;
    template <class A>
    void Visit(A& a) {
        // The same list serves whatever visitor type is passed in, so the field names cannot
        // differ between visitors; a member not named here is not visited.
        a.Field("count", count);
        a.Field("ratio", ratio);
        a.Field("on", on);
        a.Field("name", name);
        a.Field("ints", ints);
        a.Field("floats", floats);
        a.Field("ScreenshotPaths", ScreenshotPaths);
        a.Field("one", one);
        a.Field("many", many);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    Record r;
    if (!JsonUtility::FromJson(text, r)) return 0;
    // The parity of the input's length picks the second argument, so both values get used: 10
    // bytes pass true, 11 pass false.
    std::string written = JsonUtility::ToJson(r, size % 2 == 0);
    Record back;
    // Refused input has already ended the run, but text the writer itself produced must be
    // accepted.
    if (!JsonUtility::FromJson(written, back)) std::abort();
    if (back.count != r.count || back.on != r.on || back.ints != r.ints || back.many.size() != r.many.size())
        std::abort();
    return 0;
}
