// Triangulation of arbitrary outlines: both ear clippers must end, agree, and give indices of
// the outline only.
#include <cstdlib>

#include "geometry/Triangulator.h"
#include "platform/log/Log.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    FuzzInput in(data, size);
    std::vector<Vector2> outline = in.Path(400);
    Triangulator t(outline);
    std::vector<int> fast = t.Triangulate();
    std::vector<int> reference = t.TriangulateReference();
    if (fast.size() % 3 != 0 || fast.size() > 3 * outline.size() + 3) std::abort();
    for (int i : fast)
        if (i < 0 || (i >= static_cast<int>(outline.size()) && !outline.empty())) std::abort();
    if (fast != reference) std::abort();
    (void)t.Area();
    return 0;
}
