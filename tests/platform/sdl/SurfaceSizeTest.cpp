#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SoftwareSurface.h"

// Rows of a 60000-pixel-wide surface lie gigabytes apart: the offsets must not wrap in int.
TEST(SoftwareSurfaceSize, RowOffsetsDoNotWrap) {
    EXPECT_EQ(SoftwareSurface::RowOffset(59999, 60000 * 4), size_t(59999) * 240000u);
    EXPECT_EQ(SoftwareSurface::RowOffset(8191, 8192 * 4), size_t(8191) * 32768u);
    EXPECT_GT(SoftwareSurface::RowOffset(40000, 240000), size_t(1) << 32);
}

// Past the largest side the surface refuses with an error instead of allocating gigabytes.
TEST(SoftwareSurfaceSize, OversizedListsAreRefusedWithAnError) {
    SoftwareSurface surface(nullptr, true);
    DrawList list;
    struct Case {
        int w, h;
        bool drawn;
    } cases[] = {
        {64, 32, true}, {SoftwareSurface::kMaxSide + 1, 2, false}, {2, 60000, false}, {16, 16, true}};
    for (const Case& c : cases) {
        LogCapture log;
        list.Reset(c.w, c.h);
        EXPECT_EQ(surface.Render(list), c.drawn) << c.w << "x" << c.h;
        EXPECT_EQ(log.CountContaining("pixels a side"), c.drawn ? 0 : 1);
        if (c.drawn) {
            std::vector<uint32_t> argb;
            surface.ReadArgb(argb);
            EXPECT_EQ(argb.size(), size_t(c.w) * size_t(c.h));
        }
    }
}
