/*
 * Stores named colours, floats and textures in three separate pair lists, searched from the front
 * by two shared helpers. Setters overwrite an existing entry or append one, so a name occurs at
 * most once per list, though it may also be present in another list. Lookups are linear and
 * compare whole names, case included.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace {
// The pointer aims into the vector's own storage, so it must be used before the next append or
// clear; the getters copy the value out at once.
template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [k, v] : list)
        if (k == name) return &v;
    return nullptr;
}
template <class V>
void Put(std::vector<std::pair<std::string, V>>& list, std::string_view name, V value) {
    for (auto& [k, v] : list)
        if (k == name) {
            v = std::move(value);
            return;
        }
    list.emplace_back(std::string(name), std::move(value));
}
}  // namespace

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    Put(_colors, name, value);
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    Put(_floats, name, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Put(_textures, name, std::move(texture));
}
Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
    const Color* c = Find(_colors, name);
    return c ? *c : fallback;
}
float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    const float* f = Find(_floats, name);
    return f ? *f : fallback;
}
// Null means either no entry or an entry set to null; HasTexture tells the two apart.
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const auto* t = Find(_textures, name);
    return t ? *t : nullptr;
}
bool MaterialPropertyBlock::HasColor(std::string_view name) const {
    return Find(_colors, name) != nullptr;
}
bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    return Find(_floats, name) != nullptr;
}
bool MaterialPropertyBlock::HasTexture(std::string_view name) const {
    return Find(_textures, name) != nullptr;
}
void MaterialPropertyBlock::Clear() {
    _colors.clear();
    _floats.clear();
    _textures.clear();
}
