/*
 * Turns asset names into full paths and moves whole files in and out of memory. Reads go through
 * fullPathForFilename, which takes absolute names as they are and tries other names against the
 * ordered search folders; the plist getters hand the bytes on to Plist. Writes and removals go
 * through resolveWriteTarget, which puts relative names under the writable folder. Stored folders
 * end in '/', so paths are joined by plain concatenation.
 */
#include "engine/storage/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/Plist.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Absolute, with a trailing '/': found paths then stay valid whatever the
// current directory does later.
std::string withSlash(std::string p) {
    std::error_code ec;
    // An empty path stands for the current directory. With /opt/game current, "assets" becomes
    // "/opt/game/assets/". If fs::absolute fails, p stays as it was, and an empty p gets no slash,
    // which would turn it into the root folder.
    if (p.empty() || p[0] != '/') {
        fs::path abs = fs::absolute(p.empty() ? fs::path(".") : fs::path(p), ec);
        if (!ec) p = abs.lexically_normal().string();
    }
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

bool isRegularFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(p), ec);
}

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(std::string(xdg) + "/zintarobelle");
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zintarobelle/";
    return (fs::temp_directory_path() / "zintarobelle").string() + "/";
}

std::vector<std::string> defaultSearchPaths() {
    std::error_code ec;
    if (fs::is_directory("assets", ec)) return {withSlash("assets")};
    return {withSlash("")};
}

// Compares whole components, so "a..b/c" passes while "a/../b" is caught, even though it would
// stay inside the folder.
bool hasDotDot(const std::string& path) {
    for (const auto& part : fs::path(path))
        if (part == "..") return true;
    return false;
}

bool ensureDir(const std::string& dir) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // Asks again instead of using the result of create_directories, which is false when the folder
    // already existed, for example because another process made it in between.
    return fs::is_directory(dir, ec);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    _searchPaths = defaultSearchPaths();
    // Empty means the default, which getWritablePath works out afresh on each call.
    _writablePath.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& p : paths) _searchPaths.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front) _searchPaths.insert(_searchPaths.begin(), p);
    else _searchPaths.push_back(p);
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withSlash(path);
    // The path is kept even when creation fails; getWritablePath tries again on each call.
    if (!ensureDir(_writablePath)) log("files: cannot create the writable folder %s", _writablePath.c_str());
}

std::string FileUtils::getWritablePath() const {
    std::string p = _writablePath.empty() ? defaultWritablePath() : _writablePath;
    if (!ensureDir(p)) log("files: cannot create the writable folder %s", p.c_str());
    return p;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    // The first folder with a regular file wins, so order decides overrides: with "/a/" and "/b/"
    // both holding x.png, the result is "/a/x.png".
    for (const auto& dir : _searchPaths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    if (isAbsolutePath(path)) return fs::is_directory(path, ec);
    for (const auto& dir : _searchPaths)
        if (fs::is_directory(dir + path, ec)) return true;
    return false;
}

bool FileUtils::readBytes(const std::string& filename, std::string& out) const {
    // Cleared first, so a failed read leaves out empty. An empty file gives the same content but
    // returns true.
    out.clear();
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return false;
    std::ifstream in(full, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string s;
    readBytes(filename, s);
    return s;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string s;
    readBytes(filename, s);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Sets out only on success. The ".." check is reached by relative names alone, since an absolute
// path is used as given.
bool FileUtils::resolveWriteTarget(const std::string& path, std::string& out) const {
    if (path.empty()) {
        log("files: no file name to write");
        return false;
    }
    if (isAbsolutePath(path)) {
        out = path;
        return true;
    }
    if (hasDotDot(path)) {
        log("files: refused to write outside the writable folder: %s", path.c_str());
        return false;
    }
    out = getWritablePath() + path;
    return true;
}

namespace {
bool writeBytes(const std::string& target, const char* data, size_t size) {
    std::error_code ec;
    fs::path parent = fs::path(target).parent_path();
    // The error code is ignored here because a missing parent makes the open below fail, and that
    // is logged.
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out) out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
        log("files: cannot write %s", target.c_str());
        return false;
    }
    return true;
}
}  // namespace

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    std::string target;
    // The && keeps a refused name, whose target is still empty, from reaching writeBytes.
    return resolveWriteTarget(path, target) && writeBytes(target, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    std::string target;
    return resolveWriteTarget(path, target) &&
           writeBytes(target, reinterpret_cast<const char*>(data.data()), data.size());
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string target;
    if (!resolveWriteTarget(path, target)) return false;
    std::error_code ec;
    // Gives false when nothing was there to remove, not just on errors.
    return fs::remove(target, ec);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string bytes;
    // Logged here because Plist sees bytes alone; malformed content is logged there under the same
    // name.
    if (!readBytes(filename, bytes)) {
        log("files: plist not found: %s", filename.c_str());
        return {};
    }
    return Plist::readMapFromBytes(bytes, filename);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string bytes;
    if (!readBytes(filename, bytes)) {
        log("files: plist not found: %s", filename.c_str());
        return {};
    }
    return Plist::readVectorFromBytes(bytes, filename);
}

}  // namespace eng
