// key_value_store.h - persistent bool, int and float settings by key.
//
// Values live in memory and are visible to every reader at once. The file is one
// JSON object (true/false for bool, integers for int, numbers with a decimal point
// for float) shared with the host's preferences, so:
// - Keys and values the store does not hold (another program's strings, a number of
//   the wrong kind) stay in the file exactly as they were; a key of the wrong type
//   reads as the default and is replaced only when the game sets that key.
// - A change reaches the disk by itself within kPersistDelay of being made: a writer
//   thread of the store writes and fsyncs it off the caller's thread. flush() writes
//   now, on the caller's thread. Every write is an atomic replace, so a crash at any
//   moment leaves the old or the new file; the object also writes what is pending on
//   destruction (silently: no trace event, but a failure is still logged).
//
// A missing file is an empty store. The file must be a regular file (a link to one is
// followed) of at most kMaxFileBytes: anything else (a device, FIFO, folder, an
// oversized file) is refused with an error line, left as it is, and the store runs on
// defaults in memory only. An unreadable or corrupt file is reported once with
// logError naming the file; its values read as defaults and the next write rewrites
// it whole. Leftover temporary files of writers that were killed are removed when the
// store opens. A failing write (full disk) is logged, leaves the old file in place,
// keeps the values in memory and makes flush() return false; the writer tries again.
//
// Every set emits trace "store" {op:"set", key, type, value}; flush emits
// {op:"flush"} (the writer thread's own writes are not traced). Safe to use from any
// thread. Until open() is called the store is memory only and writes nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

namespace kite {

class KeyValueStore {
  public:
    // Larger files are refused (and left as they are).
    static constexpr size_t kMaxFileBytes = size_t{8} << 20;
    // A change is on disk at most this long after it was made.
    static constexpr std::chrono::milliseconds kPersistDelay{1000};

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
    // at the first write). Returns false when the file existed but could not be used.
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
    // The writer thread: waits for a change to come due, then writes it.
    void persistLoop();
    // Marks a change and schedules its write; the caller holds mutex_.
    void markDirtyLocked();
    void startWriter();
    void stopWriter();

    mutable std::mutex mutex_;  // guards the fields below
    std::mutex writeMutex_;     // one file write at a time, in snapshot order
    std::string path_;
    std::map<std::string, Value> values_;
    std::map<std::string, std::string> kept_;  // keys of other types: their JSON text
    bool dirty_ = false;
    // Writer thread: a change is due at `due_` (valid while `scheduled_`).
    std::thread writer_;
    std::condition_variable wake_;
    bool scheduled_ = false;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point due_;
};

}  // namespace kite
