#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"

// Remembers the last frame a backend drew, to tell whether a new one would draw the very same
// pixels: the same commands, geometry and texts, and every texture it uses unchanged since. A
// window whose screen is still (a menu nobody touches) then skips drawing it again.
class FrameMemo {
public:
    bool Same(const DrawList& frame) const;
    void Remember(const DrawList& frame);
    void Forget() { _valid = false; }

private:
    DrawList _last;
    // Id and version of each textured command's texture, in command order: the pointers of an
    // old frame may point at textures freed since.
    std::vector<std::pair<uint64_t, uint32_t>> _textures;
    bool _valid = false;
};
