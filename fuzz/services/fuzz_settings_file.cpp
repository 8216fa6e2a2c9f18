// Arbitrary bytes as a settings file: opening never crashes, the store's own output
// always reopens cleanly, and a second flush writes the very same bytes (nothing is
// lost or changed on the way through).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/log.h"
#include "store/key_value_store.h"

namespace {

std::string flushAndRead(kite::KeyValueStore& store, const std::string& path) {
    std::string bytes;
    if (!store.flush() || !kite::readFile(path, bytes)) std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kite::setLogEcho(false);
    static const std::string path = "/tmp/fuzz-settings-" + std::to_string(getpid()) + ".json";
    if (!kite::writeFileAtomic(path, data, size)) std::abort();
    kite::KeyValueStore store;
    store.open(path);
    const std::string first = flushAndRead(store, path);
    kite::KeyValueStore reopened;
    if (!reopened.open(path)) std::abort();
    if (flushAndRead(reopened, path) != first) std::abort();
    ::unlink(path.c_str());  // libFuzzer may leave without running exit handlers
    return 0;
}
