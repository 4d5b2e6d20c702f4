/*
 * Keeps one process-wide folder path and does whole-file reads, writes and removals. The path and
 * the injected fault live in function-local statics, so SetPath and SetFault act on the calls that
 * follow them. CreateFolder, WriteFile and RemoveFile consult the fault before they change the
 * disk, and the first two report disk errors through Failed. File and Contains work from the
 * stored path; the file calls use the path they are given.
 */
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
DataFolder::Fault& InjectedFault() {
    static DataFolder::Fault fault = DataFolder::Fault::None;
    return fault;
}
const char* FaultText(DataFolder::Fault f) {
    return f == DataFolder::Fault::DiskFull ? "no space left on device" : "read-only file system";
}
// A failure's reason goes to the caller when it asks for it (it then says what was lost, in one
// line), to the log otherwise.
bool Failed(std::string* why, const std::string& reason) {
    if (why)
        *why = reason;
    else
        Log::Error("DataFolder => " + reason);
    // The result is fixed, so a caller can report and return in one statement.
    return false;
}
}  // namespace

const std::string& DataFolder::Path() {
    return Folder();
}

void DataFolder::SetPath(const std::string& folder) {
    // Trailing slashes go, so "data//" is kept as "data"; a lone "/" stays, as it is the root.
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    Folder() = f;
}

std::string DataFolder::File(const std::string& name) {
    if (Folder().empty()) return {};
    return Folder() + (name.empty() || name.front() == '/' ? "" : "/") + name;
}

bool DataFolder::Contains(const std::string& path) {
    if (Folder().empty() || path.empty()) return false;
    // weakly_canonical accepts parts that do not exist yet, so a path about to be written can be
    // checked too.
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(Folder()), ec);
    if (ec) return false;
    const fs::path full = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    // Compared part by part, not as text, so "data2/a" does not count as inside "data".
    auto r = root.begin(), f = full.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == full.end() || *r != *f) return false;
    return f != full.end();  // the folder itself is not inside it
}

bool DataFolder::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool DataFolder::CreateFolder(const std::string& path, std::string* why) {
    std::error_code ec;
    // An existing folder is a success even under an injected fault, since nothing has to be
    // written.
    if (fs::is_directory(path, ec)) return true;
    if (InjectedFault() != Fault::None)
        return Failed(why, "cannot create " + path + ": " + FaultText(InjectedFault()));
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) return Failed(why, "cannot create " + path + ": " + ec.message());
    return true;
}

bool DataFolder::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
    if (path.empty()) return false;
    if (InjectedFault() != Fault::None)
        return Failed(why, "cannot write " + path + ": " + FaultText(InjectedFault()));
    const std::string temp = path + ".part";
    std::error_code ec;
    {
        // Streams do not say why they failed, so errno is cleared here and read after a failure;
        // if it is still 0, the message carries no cause.
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (out) out.flush();
        if (!out) {
            const int cause = errno;
            out.close();
            fs::remove(temp, ec);
            return Failed(why,
                          "cannot write " + path + (cause ? ": " + std::string(std::strerror(cause)) : ""));
        }
    }
    // The stream is flushed and closed by now, so the complete file takes the place of the old one
    // in one step.
    fs::rename(temp, path, ec);
    if (ec) {
        // Built before the removal below, which overwrites ec.
        const std::string reason = "cannot write " + path + ": " + ec.message();
        fs::remove(temp, ec);
        return Failed(why, reason);
    }
    return true;
}

bool DataFolder::ReadFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
    bytes.clear();
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // When the size cannot be read, the limit is not applied and the open below decides.
    if (!ec && size > maxBytes) {
        Log::Warning("DataFolder => not reading " + path + ": " + std::to_string(size) +
                     " bytes, more than " + std::to_string(maxBytes));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Warning("DataFolder => cannot read " + path);
        bytes.clear();
        return false;
    }
    return true;
}

bool DataFolder::RemoveFile(const std::string& path) {
    if (InjectedFault() == Fault::ReadOnly) {
        Log::Error(std::string("DataFolder => cannot delete ") + path + ": " + FaultText(Fault::ReadOnly));
        return false;
    }
    std::error_code ec;
    // remove gives false without an error when there was nothing to delete; that returns false
    // too, but is not logged.
    if (!fs::remove(path, ec) || ec) {
        if (ec) Log::Error("DataFolder => cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

void DataFolder::SetFault(Fault fault) {
    InjectedFault() = fault;
}

DataFolder::Fault DataFolder::CurrentFault() {
    return InjectedFault();
}
