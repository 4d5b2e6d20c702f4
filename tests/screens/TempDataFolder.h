#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/DataFolder.h"

// A data folder of its own for one test, inside a scratch root that also holds files outside it
// (to show they survive), removed afterwards.
struct TempDataFolder {
    std::filesystem::path root, data;
    TempDataFolder() {
        static std::atomic<int> n{0};
        root = std::filesystem::temp_directory_path() /
               ("turf-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(root);
        data = root / "data";
        std::filesystem::create_directories(data);
        DataFolder::SetPath(data.string());
    }
    ~TempDataFolder() {
        DataFolder::SetFault(DataFolder::Fault::None);
        DataFolder::SetPath("");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A file with some bytes, folders made as needed; the path is under the root.
    std::string Touch(const std::string& relative, const std::string& bytes = "x") const {
        std::filesystem::path p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    bool Has(const std::string& relative) const { return std::filesystem::exists(root / relative); }
};
