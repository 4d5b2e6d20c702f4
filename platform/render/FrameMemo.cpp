/*
 * Compares a new draw list with a stored copy of the last one, so that an unchanged frame can be
 * recognised. Remember stores the copy along with the id and version of its textures; Same starts
 * with the cheap checks and stops at the first difference. Until Remember has run, and again after
 * Forget, Same answers false.
 */
#include "platform/render/FrameMemo.h"

#include <cstring>

#include "platform/render/Texture.h"

namespace {

// The clip rectangle counts only when clipping is on. Textures are compared just for presence,
// because the old pointer may be stale; Same checks their identity.
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.blend == b.blend && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip) && a.firstVertex == b.firstVertex &&
           a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount &&
           a.firstOutline == b.firstOutline && a.outlineCount == b.outlineCount &&
           a.textIndex == b.textIndex && a.color == b.color && a.area == b.area &&
           (a.texture == nullptr) == (b.texture == nullptr);
}

bool SameText(const TextRun& a, const TextRun& b) {
    return a.text == b.text && a.pixelSize == b.pixelSize && a.color == b.color &&
           a.position.ExactlyEquals(b.position) && a.scale == b.scale && a.rotation == b.rotation;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // Empty vectors skip memcmp, as their data() may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool FrameMemo::Same(const DrawList& f) const {
    if (!_valid || f.width() != _last.width() || f.height() != _last.height()) return false;
    const auto &ca = f.commands(), &cb = _last.commands();
    if (ca.size() != cb.size() || f.texts().size() != _last.texts().size()) return false;
    size_t t = 0;
    for (size_t i = 0; i < ca.size(); ++i) {
        if (!SameCommand(ca[i], cb[i])) return false;
        // Untextured commands do not advance t, which keeps it in step with _textures. The same id
        // with another version means the texture has changed, so the frames differ.
        if (!ca[i].texture) continue;
        if (t >= _textures.size() || ca[i].texture->id() != _textures[t].first ||
            ca[i].texture->version() != _textures[t].second)
            return false;
        ++t;
    }
    // Padding bytes could hold arbitrary values and make equal vertices look different.
    static_assert(sizeof(DrawVertex) == 5 * sizeof(float), "vertices compare as bytes: no padding");
    if (!SameBytes(f.vertices(), _last.vertices()) || !SameBytes(f.indices(), _last.indices()) ||
        !SameBytes(f.outlines(), _last.outlines()))
        return false;
    for (size_t i = 0; i < f.texts().size(); ++i)
        if (!SameText(f.texts()[i], _last.texts()[i])) return false;
    return true;
}

void FrameMemo::Remember(const DrawList& f) {
    _last = f;
    _textures.clear();
    for (const DrawCommand& c : f.commands())
        if (c.texture) _textures.push_back({c.texture->id(), c.texture->version()});
    _valid = true;
}
