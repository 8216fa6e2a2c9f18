// key_value_store.cpp - the settings store: a map in memory, a JSON object on disk.
#include "store/key_value_store.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>

#include "core/files.h"
#include "core/log.h"
#include "core/trace.h"

namespace kite {
namespace {

using Json = nlohmann::json;
using Stored = std::variant<bool, int, float>;  // what the store holds for a key

const char* typeName(const Stored& v) {
    static constexpr const char* kNames[] = {"bool", "int", "float"};
    return kNames[v.index()];
}

// The JSON value of a float: its shortest decimal form, so 0.1f is written 0.1.
// nlohmann writes a float-typed number with a decimal point or exponent (1.0, 1e+20),
// which keeps it a float when read back.
Json floatJson(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return Json(std::strtod(text, nullptr));
}

// Reads one JSON value as a stored value; false for a type the store does not hold.
bool fromJson(const Json& j, Stored& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number_integer()) {
        // Unsigned and signed 64-bit values alike, checked against int's range.
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        const auto i = j.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(i);
        return true;
    }
    if (j.is_number_float()) {
        const auto f = static_cast<float>(j.get<double>());
        if (!std::isfinite(f)) return false;
        out = f;
        return true;
    }
    return false;
}

// The name of a type a value is read as, for the log line of a failed read.
template <class T>
constexpr const char* readTypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else return "float";
}

// A stored value as T, as a C++ conversion gives it where that is defined: a float
// becomes an int only when it is finite and its truncation fits in int, and a float
// only when finite. False (out untouched) otherwise.
template <class T, class V>
bool convert(V v, T& out) {
    if constexpr (std::is_same_v<V, float>) {
        if (!std::isfinite(v)) return false;
        if constexpr (std::is_same_v<T, int>) {
            // Exact as doubles: one below INT_MIN and one above INT_MAX.
            constexpr double below = static_cast<double>(std::numeric_limits<int>::min()) - 1;
            constexpr double above = static_cast<double>(std::numeric_limits<int>::max()) + 1;
            const double d = v;
            if (!(d > below && d < above)) return false;
        }
    }
    if constexpr (std::is_same_v<T, bool>)
        out = v != 0;
    else
        out = static_cast<T>(v);
    return true;
}

struct Loaded {
    std::map<std::string, Stored> values;
    std::map<std::string, std::string> kept;  // values of other types, as JSON text
    std::string target;   // the file a write replaces (the end of a chain of links)
    std::string problem;  // the file is unusable: defaults, rewritten at the next write
    std::string refused;  // not a regular file or too large: left alone, memory only
};

Loaded load(const std::string& path) {
    Loaded loaded;
    std::string text, why;
    if (!replaceTarget(path, loaded.target, &why)) {
        loaded.refused = why;
        return loaded;
    }
    if (!readFile(path, text, &why, KeyValueStore::kMaxFileBytes)) {
        if (errno == EINVAL || errno == EFBIG)
            loaded.refused = "\"" + path + "\" " + why;
        else if (errno != ENOENT)
            loaded.problem = "unreadable (" + why + ")";
        return loaded;
    }
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        loaded.problem = text.empty() ? "empty" : "not valid JSON";
        return loaded;
    }
    if (!root.is_object()) {
        loaded.problem = "not a JSON object";
        return loaded;
    }
    for (const auto& [key, j] : root.items()) {
        Stored value;
        if (fromJson(j, value))
            loaded.values.emplace(key, value);
        else
            loaded.kept.emplace(key, j.dump());
    }
    return loaded;
}

std::string serialize(const std::map<std::string, Stored>& values,
                      const std::map<std::string, std::string>& kept) {
    Json root = Json::object();
    for (const auto& [key, text] : kept) root[key] = Json::parse(text);
    for (const auto& [key, value] : values) {
        if (const bool* b = std::get_if<bool>(&value))
            root[key] = *b;
        else if (const int* i = std::get_if<int>(&value))
            root[key] = *i;
        else
            root[key] = floatJson(std::get<float>(value));
    }
    return root.dump(2) + "\n";
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    // The trace registry must outlive the store, whose destructor may log.
    traceActive();
    static KeyValueStore store;
    return store;
}

std::string KeyValueStore::defaultPath() {
    // Each path is made by constructing and appending, never by assigning a C string
    // to a string: GCC 12 at -O3 reports a false -Wrestrict overlap for that.
    constexpr std::string_view kTail = "/tindlewick/settings.json";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string path = xdg && xdg[0] == '/'  ? std::string(xdg)
                       : home && home[0]     ? std::string(home).append("/.local/share")
                                             : std::string(".");
    path.append(kTail);
    return path;
}

bool KeyValueStore::pending() const {
    std::lock_guard lock(mutex_);
    return dirty_ && !path_.empty();
}

KeyValueStore::~KeyValueStore() {
    stopWriter();
    if (pending()) write(false);
}

void KeyValueStore::startWriter() {
    if (writer_.joinable()) return;
    stopping_ = false;
    writer_ = std::thread([this] { persistLoop(); });
}

void KeyValueStore::stopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void KeyValueStore::persistLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!scheduled_) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, due_, [this] { return stopping_; })) return;
        if (std::chrono::steady_clock::now() < due_) continue;
        lock.unlock();
        write(false);
        lock.lock();
    }
}

bool KeyValueStore::open(const std::string& path) {
    if (pending()) write(false);
    std::lock_guard writeLock(writeMutex_);
    Loaded loaded = load(path);
    if (!loaded.refused.empty())
        logError("settings store %s: it is left as it is and the settings are kept in memory only",
                 loaded.refused.c_str());
    else if (!loaded.problem.empty())
        logError(
            "settings store \"%s\" is %s: using defaults; the file is rewritten at the "
            "next write",
            path.c_str(), loaded.problem.c_str());
    const bool usable = loaded.refused.empty();
    if (usable) removeLeftoverTemps(loaded.target);
    {
        std::lock_guard lock(mutex_);
        path_ = usable ? path : std::string();
        values_ = std::move(loaded.values);
        kept_ = std::move(loaded.kept);
        dirty_ = !loaded.problem.empty();
        scheduled_ = false;
    }
    if (usable) startWriter();
    return loaded.problem.empty() && usable;
}

void KeyValueStore::close() {
    stopWriter();
    if (pending()) write(false);
    std::lock_guard writeLock(writeMutex_);
    std::lock_guard lock(mutex_);
    path_.clear();
    values_.clear();
    kept_.clear();
    dirty_ = false;
    scheduled_ = false;
}

std::string KeyValueStore::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

KeyValueStore::Value KeyValueStore::read(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? Value{false} : it->second;
}

template <class T>
T KeyValueStore::readAs(const std::string& key) const {
    const Value value = read(key);
    T out{};
    if (std::visit([&](auto v) { return convert(v, out); }, value)) return out;
    // Only a float can fail to convert.
    logError("settings store: \"%s\" holds %g, outside the range of %s: read as the default",
             key.c_str(), static_cast<double>(std::get<float>(value)), readTypeName<T>());
    return T{};
}

bool KeyValueStore::getBool(const std::string& key) const { return readAs<bool>(key); }

int KeyValueStore::getInt(const std::string& key) const { return readAs<int>(key); }

float KeyValueStore::getFloat(const std::string& key) const { return readAs<float>(key); }

bool KeyValueStore::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

void KeyValueStore::set(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
    kept_.erase(key);
    markDirtyLocked();
    // Emitted under the lock so the trace order is the order the values took effect.
    std::visit(
        [&](auto v) {
            emitTrace("store",
                      {{"op", "set"}, {"key", key}, {"type", typeName(value)}, {"value", v}});
        },
        value);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    set(key, value);
}
void KeyValueStore::setInt(const std::string& key, int value) {
    set(key, value);
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        reportAssert(("settings store: non-finite float for \"" + key + "\" ignored").c_str(),
                     __func__, __LINE__);
        return;
    }
    set(key, value);
}

void KeyValueStore::clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
    kept_.clear();
    markDirtyLocked();
}

void KeyValueStore::markDirtyLocked() {
    dirty_ = true;
    if (scheduled_ || path_.empty()) return;
    scheduled_ = true;
    due_ = std::chrono::steady_clock::now() + kPersistDelay;
    wake_.notify_all();
}

bool KeyValueStore::flush() {
    return write(true);
}

bool KeyValueStore::write(bool traced) {
    std::lock_guard writeLock(writeMutex_);
    std::string path, text;
    {
        std::lock_guard lock(mutex_);
        if (traced) emitTrace("store", {{"op", "flush"}});
        scheduled_ = false;
        if (path_.empty()) return true;
        path = path_;
        text = serialize(values_, kept_);
        dirty_ = false;
    }
    std::string why;
    if (makeFolders(folderOf(path), &why) && writeFileAtomic(path, text.data(), text.size(), &why))
        return true;
    logError("settings store \"%s\" could not be written (%s); the old file is kept", path.c_str(),
             why.c_str());
    std::lock_guard lock(mutex_);
    markDirtyLocked();  // the writer tries again
    return false;
}

}  // namespace kite
