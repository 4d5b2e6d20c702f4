#include "platform/resources/JsonUtility.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

using nlohmann::json;

struct JsonWriter::Impl {
    json root = json::object();
    std::vector<json*> stack{&root};
};

JsonWriter::JsonWriter() : _impl(std::make_unique<Impl>()) { _impl->stack = {&_impl->root}; }
JsonWriter::~JsonWriter() = default;

namespace {
template <class T>
void Put(std::vector<json*>& stack, const char* name, const T& v) {
    json& top = *stack.back();
    if (top.is_array())
        top.push_back(v);
    else
        top[name] = v;
}
}  // namespace

void JsonWriter::Field(const char* n, const int& v) { Put(_impl->stack, n, v); }
void JsonWriter::Field(const char* n, const float& v) { Put(_impl->stack, n, v); }
void JsonWriter::Field(const char* n, const bool& v) { Put(_impl->stack, n, v); }
void JsonWriter::Field(const char* n, const std::string& v) { Put(_impl->stack, n, v); }
void JsonWriter::Field(const char* n, const std::vector<int>& v) { Put(_impl->stack, n, v); }
void JsonWriter::Field(const char* n, const std::vector<float>& v) { Put(_impl->stack, n, v); }
void JsonWriter::Field(const char* n, const std::vector<std::string>& v) { Put(_impl->stack, n, v); }

void JsonWriter::Begin(const char* name) {
    json& top = *_impl->stack.back();
    json* child;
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
    if (_impl->stack.size() > 1) _impl->stack.pop_back();
}

std::string JsonWriter::Text(bool pretty) const { return _impl->root.dump(pretty ? 4 : -1); }

struct JsonReader::Impl {
    json root;
    bool valid = false;
    std::vector<const json*> stack;
    const json* Get(const char* name) const {
        const json& top = *stack.back();
        if (!top.is_object()) return nullptr;
        auto it = top.find(name);
        return it == top.end() ? nullptr : &*it;
    }
};

JsonReader::JsonReader(const std::string& text) : _impl(std::make_unique<Impl>()) {
    _impl->root = json::parse(text, nullptr, false);
    _impl->valid = !_impl->root.is_discarded() && _impl->root.is_object();
    if (!_impl->valid) Log::Warning("JsonUtility: malformed JSON record");
    _impl->stack = {&_impl->root};
}
JsonReader::~JsonReader() = default;
bool JsonReader::Valid() const { return _impl->valid; }

void JsonReader::Field(const char* n, int& v) {
    if (auto* j = _impl->Get(n); j && j->is_number()) v = j->get<int>();
}
void JsonReader::Field(const char* n, float& v) {
    if (auto* j = _impl->Get(n); j && j->is_number()) v = j->get<float>();
}
void JsonReader::Field(const char* n, bool& v) {
    if (auto* j = _impl->Get(n); j && j->is_boolean()) v = j->get<bool>();
}
void JsonReader::Field(const char* n, std::string& v) {
    if (auto* j = _impl->Get(n); j && j->is_string()) v = j->get<std::string>();
}

namespace {
template <class T, class Pred>
void ReadArray(const json* j, std::vector<T>& out, Pred ok) {
    if (!j || !j->is_array()) return;
    out.clear();
    for (auto& e : *j)
        if (ok(e)) out.push_back(e.get<T>());
}
}  // namespace

void JsonReader::Field(const char* n, std::vector<int>& v) {
    ReadArray(_impl->Get(n), v, [](const json& e) { return e.is_number(); });
}
void JsonReader::Field(const char* n, std::vector<float>& v) {
    ReadArray(_impl->Get(n), v, [](const json& e) { return e.is_number(); });
}
void JsonReader::Field(const char* n, std::vector<std::string>& v) {
    ReadArray(_impl->Get(n), v, [](const json& e) { return e.is_string(); });
}

bool JsonReader::Enter(const char* name) {
    const json* j = _impl->Get(name);
    if (!j || !j->is_object()) return false;
    _impl->stack.push_back(j);
    return true;
}

int JsonReader::EnterArray(const char* name) {
    const json* j = _impl->Get(name);
    if (!j || !j->is_array()) return -1;
    _impl->stack.push_back(j);
    return static_cast<int>(j->size());
}

bool JsonReader::EnterIndex(int i) {
    const json& top = *_impl->stack.back();
    if (!top.is_array() || i >= static_cast<int>(top.size()) || !top[static_cast<size_t>(i)].is_object()) return false;
    _impl->stack.push_back(&top[static_cast<size_t>(i)]);
    return true;
}

void JsonReader::Leave() {
    if (_impl->stack.size() > 1) _impl->stack.pop_back();
}
