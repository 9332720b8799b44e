#pragma once
// Finding and reading asset files through ordered search paths, and writing
// into the per-user writable folder. File names are plain text: they may hold
// '%', spaces, '&' and parentheses.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/Value.h"

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();
    // Search paths back to the resource folder, writable folder back to the
    // default, lookup cache cleared.
    void reset();

    // Folders searched in order; relative ones are made absolute from the
    // current directory. Stored with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Created when missing. Made absolute, returned with a trailing '/'.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // First existing match through the search paths, else "". Absolute names
    // are returned as they are when they exist.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path);

    // Whole file, byte for byte; empty when missing.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;

    // Relative paths go into the writable folder; a relative name with a ".."
    // component is refused there. Replace existing files.
    bool writeStringToFile(const std::string& data, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    bool removeFile(const std::string& path) const;

    // Plist readers: empty results for missing or malformed files.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

private:
    FileUtils();
    bool readBytes(const std::string& filename, std::string& out) const;
    bool resolveWriteTarget(const std::string& path, std::string& out) const;

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace eng
