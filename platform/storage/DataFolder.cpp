#include "platform/storage/DataFolder.h"

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
}  // namespace

const std::string& DataFolder::Path() {
    return Folder();
}

void DataFolder::SetPath(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    Folder() = f;
}

std::string DataFolder::File(const std::string& name) {
    if (Folder().empty()) return {};
    return Folder() + (name.empty() || name.front() == '/' ? "" : "/") + name;
}
