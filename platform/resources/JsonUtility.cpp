/*
 * Builds and walks the JSON trees behind the record templates of the header. Writer and reader
 * each hold a tree and a stack of pointers to its open containers; fields are written to, or
 * looked up in, the one on top. Begin, BeginArray and the Enter functions push a level, which End
 * or Leave must pop before the parent's next field. A single value that is missing or unsuitable
 * leaves its target alone, so records keep their defaults.
 */
#include "platform/resources/JsonUtility.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

using nlohmann::json;

struct JsonWriter::Impl {
    json root = json::object();
    // These point into root's tree. They stay good because a container gets no new entry while one
    // of its children is open; adding to an array can move its elements.
    std::vector<json*> stack{&root};
};

JsonWriter::JsonWriter() : _impl(std::make_unique<Impl>()) {
    _impl->stack = {&_impl->root};
}
JsonWriter::~JsonWriter() = default;

namespace {
// An array takes the value without its name. In an object, a name used twice keeps the last value.
template <class T>
void Put(std::vector<json*>& stack, const char* name, const T& v) {
    json& top = *stack.back();
    if (top.is_array())
        top.push_back(v);
    else
        top[name] = v;
}
}  // namespace

void JsonWriter::Field(const char* n, const int& v) {
    Put(_impl->stack, n, v);
}
// The library writes NaN and infinity as null, which JsonReader then skips as a wrong type.
void JsonWriter::Field(const char* n, const float& v) {
    Put(_impl->stack, n, v);
}
void JsonWriter::Field(const char* n, const bool& v) {
    Put(_impl->stack, n, v);
}
void JsonWriter::Field(const char* n, const std::string& v) {
    Put(_impl->stack, n, v);
}
void JsonWriter::Field(const char* n, const std::vector<int>& v) {
    Put(_impl->stack, n, v);
}
void JsonWriter::Field(const char* n, const std::vector<float>& v) {
    Put(_impl->stack, n, v);
}
void JsonWriter::Field(const char* n, const std::vector<std::string>& v) {
    Put(_impl->stack, n, v);
}

void JsonWriter::Begin(const char* name) {
    json& top = *_impl->stack.back();
    json* child;
    // The name is not used here, so it may be null, as it is for records in a list.
    if (top.is_array()) {
        top.push_back(json::object());
        child = &top.back();
    } else {
        child = &(top[name] = json::object());
    }
    _impl->stack.push_back(child);
}

void JsonWriter::BeginArray(const char* name) {
    json& top = *_impl->stack.back();
    json* child;
    if (top.is_array()) {
        top.push_back(json::array());
        child = &top.back();
    } else {
        child = &(top[name] = json::array());
    }
    _impl->stack.push_back(child);
}

void JsonWriter::End() {
    // The root stays on the stack even after a surplus End, so back() has something to return.
    if (_impl->stack.size() > 1) _impl->stack.pop_back();
}

std::string JsonWriter::Text(bool pretty) const {
    // An indent of -1 puts the whole text on one line.
    const int indent = pretty ? 4 : -1;
    try {
        return _impl->root.dump(indent);
    } catch (const json::exception&) {
        // Texts need not be UTF-8 (file names on Linux are bytes): write the bad bytes as U+FFFD.
        Log::Warning("JsonUtility: a text is not UTF-8; its bad bytes are written as U+FFFD");
        return _impl->root.dump(indent, ' ', false, json::error_handler_t::replace);
    }
}

struct JsonReader::Impl {
    json root;
    bool valid = false;
    // The tree is not changed after parsing, so these pointers hold for the reader's life.
    std::vector<const json*> stack;
    const json* Get(const char* name) const {
        const json& top = *stack.back();
        // Also covers a root that failed to parse: lookups find nothing, and the Field calls do
        // nothing.
        if (!top.is_object()) return nullptr;
        auto it = top.find(name);
        return it == top.end() ? nullptr : &*it;
    }
};

JsonReader::JsonReader(const std::string& text) : _impl(std::make_unique<Impl>()) {
    // The false argument makes a syntax error yield a discarded value instead of an exception.
    // Well-formed text whose root is not an object, such as a bare array, is refused below as
    // well.
    _impl->root = json::parse(text, nullptr, false);
    _impl->valid = !_impl->root.is_discarded() && _impl->root.is_object();
    if (!_impl->valid) Log::Warning("JsonUtility: malformed JSON record");
    _impl->stack = {&_impl->root};
}
JsonReader::~JsonReader() = default;
bool JsonReader::Valid() const {
    return _impl->valid;
}

namespace {
// Numbers that do not fit are skipped like a wrong type: converting them is undefined or wraps.
bool FitsInt(const json& j) {
    // Unsigned comes first because is_number_integer is true for it too: 18446744073709551615 read
    // as int64_t would wrap to -1 and seem to fit.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        return i >= INT_MIN && i <= INT_MAX;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    // The limits lie one beyond int's range and are excluded, since the cast drops the fraction:
    // 2147483647.5 fits and becomes 2147483647, 2147483648.0 does not fit.
    return std::isfinite(d) && d > static_cast<double>(INT_MIN) - 1.0 &&
           d < static_cast<double>(INT_MAX) + 1.0;
}
bool FitsFloat(const json& j) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Tested as a double, before narrowing: 1e39 is refused because FLT_MAX is about 3.4e38.
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}
// Returns whether v was set. A missing value or a wrong type is passed over silently; a number out
// of range is logged.
bool ReadInt(const json* j, const char* name, int& v) {
    if (!j || !j->is_number()) return false;
    if (!FitsInt(*j)) {
        Log::Warning(std::string("JsonUtility: ") + name + " does not fit an int; skipped");
        return false;
    }
    // Fractions are cut towards zero, so 3.9 reads as 3 and -3.9 as -3.
    v = j->is_number_float() ? static_cast<int>(j->get<double>()) : static_cast<int>(j->get<int64_t>());
    return true;
}
bool ReadFloat(const json* j, const char* name, float& v) {
    if (!j || !j->is_number()) return false;
    if (!FitsFloat(*j)) {
        Log::Warning(std::string("JsonUtility: ") + name + " does not fit a float; skipped");
        return false;
    }
    v = static_cast<float>(j->get<double>());
    return true;
}
}  // namespace

void JsonReader::Field(const char* n, int& v) {
    ReadInt(_impl->Get(n), n, v);
}
void JsonReader::Field(const char* n, float& v) {
    ReadFloat(_impl->Get(n), n, v);
}
// Numbers do not count as booleans: a 0 or 1 in the text leaves v alone.
void JsonReader::Field(const char* n, bool& v) {
    if (auto* j = _impl->Get(n); j && j->is_boolean()) v = j->get<bool>();
}
void JsonReader::Field(const char* n, std::string& v) {
    if (auto* j = _impl->Get(n); j && j->is_string()) v = j->get<std::string>();
}

namespace {
// Replaces the list once an array is found, even an empty one. Elements that cannot be read are
// dropped and later ones move up, so [1, true, 3] read as ints gives 1, 3 and positions may differ
// from the text.
template <class T, class Read>
void ReadArray(const json* j, const char* name, std::vector<T>& out, Read read) {
    if (!j || !j->is_array()) return;
    out.clear();
    for (auto& e : *j) {
        T value{};
        if (read(&e, name, value)) out.push_back(std::move(value));
    }
}
// Needs a non-null j, which ReadArray supplies; the unnamed parameter gives it the same shape as
// ReadInt and ReadFloat.
bool ReadString(const json* j, const char*, std::string& v) {
    if (!j->is_string()) return false;
    v = j->get<std::string>();
    return true;
}
}  // namespace

void JsonReader::Field(const char* n, std::vector<int>& v) {
    ReadArray(_impl->Get(n), n, v, ReadInt);
}
void JsonReader::Field(const char* n, std::vector<float>& v) {
    ReadArray(_impl->Get(n), n, v, ReadFloat);
}
void JsonReader::Field(const char* n, std::vector<std::string>& v) {
    ReadArray(_impl->Get(n), n, v, ReadString);
}

// Pushes a level only on success, so Leave must be called after true and not after false.
bool JsonReader::Enter(const char* name) {
    const json* j = _impl->Get(name);
    if (!j || !j->is_object()) return false;
    _impl->stack.push_back(j);
    return true;
}

// Returns -1 with nothing pushed when there is no array. An empty array returns 0 but is pushed,
// and still needs its Leave.
int JsonReader::EnterArray(const char* name) {
    const json* j = _impl->Get(name);
    if (!j || !j->is_array()) return -1;
    _impl->stack.push_back(j);
    return static_cast<int>(j->size());
}

// i must not be negative. False means the element is past the end or not an object, and no level
// was opened.
bool JsonReader::EnterIndex(int i) {
    const json& top = *_impl->stack.back();
    if (!top.is_array() || i >= static_cast<int>(top.size()) || !top[static_cast<size_t>(i)].is_object())
        return false;
    _impl->stack.push_back(&top[static_cast<size_t>(i)]);
    return true;
}

void JsonReader::Leave() {
    if (_impl->stack.size() > 1) _impl->stack.pop_back();
}
