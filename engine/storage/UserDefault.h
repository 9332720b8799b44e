#pragma once
// The settings store. Values are kept as text and converted on read; a value
// that does not parse as the asked type gives the default. Writes are seen by
// reads at once but reach the file (settings.sqlite in the writable folder)
// only with flush(), all of them in one transaction.
//
// Only a file that opens and fails its integrity check (or is not a store
// at all) is moved aside as damaged. A store that cannot be read or written
// (permissions, a read-only folder, a full disk) stays where it is: the
// values it holds are read where possible and the run goes on in memory,
// with one log line saying so.
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // The stored text of a key (pending first), false when unset.
    bool getRawValue(const std::string& key, std::string& value);

    // Writes every pending change in one transaction. On failure the changes
    // stay pending and one line is logged.
    void flush();

    // --- for hosts and tests ---
    // Closes the current store (unflushed writes are lost) and opens
    // settings.sqlite in `dir`.
    void openAt(const std::string& dir);
    // Closes and forgets everything; the next use opens the file in the
    // writable folder again.
    void reset();
    // Keeps the store in memory only (the file is not touched) until reset.
    void useMemoryBackend();
    bool isMemoryBackend() const { return _memory; }
    // Loses the unflushed writes, as a crash would.
    void dropPending();
    int getFlushCount() const { return _flushCount; }
    bool hasPending(const std::string& key) const { return _pending.count(key) != 0; }
    size_t getPendingCount() const { return _pending.size(); }
    // The value as the file holds it (what a new process would read).
    std::optional<std::string> persistedValue(const std::string& key);
    // Full path of the open file, "" in memory or before first use.
    const std::string& getFilePath() const { return _filePath; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault() = default;
    enum class OpenResult { Ok, Damaged, Foreign, Busy, Unavailable };
    void ensureOpen();
    void openStore();
    OpenResult openFile(const std::string& path, std::string& error);
    // Runs from the store's saved values in memory (the file is not written).
    void runReadOnly(const std::string& path, bool exists, const std::string& why);
    void closeFile();
    // False when the file is there and could not be moved.
    bool moveAside(const std::string& path, const std::string& reason, const char* what);
    void setText(const std::string& key, std::string text);
    const std::string* lookup(const std::string& key);
    bool writePending(std::string& error);

    bool _open = false;
    bool _memory = false;
    std::string _dir;
    std::string _filePath;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    // Unset optional = a pending delete.
    std::map<std::string, std::optional<std::string>> _pending;
    std::map<std::string, std::string> _persisted;
    int _flushCount = 0;
};

}  // namespace eng
