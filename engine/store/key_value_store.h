// key_value_store.h - persistent bool, int and float settings by key.
//
// Values live in memory and are visible to every reader at once; flush() writes them
// all as one JSON object (true/false for bool, integers for int, numbers with a
// decimal point for float) through an atomic replace, so a crash at any moment leaves
// the old or the new file. The object also flushes on destruction when it holds
// unwritten changes (silently: no trace event, but a failure is still logged).
//
// A missing file is an empty store. An unreadable or corrupt file, or a value of a
// type the store does not hold (a string, null, an array, an integer outside int),
// is reported once with logError naming the file; the unusable values read as
// defaults and the next flush rewrites the file whole. A failing write (full disk)
// is logged, leaves the old file in place, keeps the values in memory and makes
// flush() return false.
//
// Every set emits trace "store" {op:"set", key, type, value}; flush emits
// {op:"flush"}. Safe to use from any thread. Until open() is called the store is
// memory only and flush() writes nothing.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace kite {

class KeyValueStore {
  public:
    // The store the game uses. Opens nothing by itself: the program picks the file.
    static KeyValueStore& instance();
    // $XDG_DATA_HOME/tindlewick/settings.json, else ~/.local/share/tindlewick/settings.json.
    static std::string defaultPath();

    KeyValueStore() = default;
    explicit KeyValueStore(const std::string& path) { open(path); }
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Writes pending changes to the current file, then loads `path` (folders are made
    // at the first flush). Returns false when the file existed but could not be used.
    bool open(const std::string& path);
    // Writes pending changes (untraced), then detaches: memory only and empty again,
    // so nothing is written at exit (for stores in temporary folders).
    void close();
    std::string path() const;

    // Absent keys read false, 0 and 0.0. A key set with another type is converted
    // (a float to int truncates); a float that is not finite or whose truncation
    // does not fit the type read has no value there: it reads as the default and
    // logs one error line naming the key.
    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    bool contains(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Non-finite values cannot be stored in JSON: reported as misuse and ignored.
    void setFloat(const std::string& key, float value);

    // Writes every value; true when the file now holds them (or the store is memory only).
    bool flush();

    // Forgets every value in memory (the file changes at the next flush).
    void clear();

  private:
    using Value = std::variant<bool, int, float>;

    void set(const std::string& key, Value value);
    Value read(const std::string& key) const;
    template <class T>
    T readAs(const std::string& key) const;
    bool write(bool traced);
    bool pending() const;

    mutable std::mutex mutex_;  // guards the fields below
    std::mutex writeMutex_;     // one file write at a time, in snapshot order
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace kite
