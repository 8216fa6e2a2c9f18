// trace_writer.cpp - JSON Lines trace sink.
#include "runner/trace_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace kite::runner {
namespace {

// Turns trace events into JSON text and writes each as a line to a file descriptor. A writer
// registers itself as a trace sink when it is made, and from then on every event is formatted with
// the clock's current time and written at once, until a write fails or the writer is destroyed.
// Keys and values both go through the JSON library, which escapes line breaks and quotes, so a
// string cannot split a line.
void appendValue(std::string& out, const TraceValue& value) {
    using nlohmann::json;
    const auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
    std::visit([&](const auto& v) { out += text(json(v)); }, value);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write() may take only part of the data: 3 bytes of 10 leave 7 for the next round. An
        // interrupted call is repeated, while a result of 0 counts as failure so the loop cannot
        // spin.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string formatTraceLine(double seconds, const TraceEvent& event) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "{\"t\":%.3f,\"kind\":", seconds);
    std::string line = stamp;
    appendValue(line, event.kind);
    for (const auto& [key, value] : event.fields) {
        line += ',';
        appendValue(line, key);
        line += ':';
        appendValue(line, value);
    }
    line += '}';
    return line;
}

std::unique_ptr<TraceWriter> TraceWriter::open(const std::string& path, const FrameClock& clock,
                                               std::string* error) {
    if (path == "-") return std::unique_ptr<TraceWriter>(new TraceWriter(STDOUT_FILENO, false, clock));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot write the trace " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<TraceWriter>(new TraceWriter(fd, true, clock));
}

TraceWriter::TraceWriter(int fd, bool ownsFd, const FrameClock& clock)
    : fd_(fd), ownsFd_(ownsFd), clock_(clock) {
    // The sink captures this object's address, which is why the writer cannot be copied.
    sink_ = addTraceSink([this](const TraceEvent& e) { write(e); });
}

TraceWriter::~TraceWriter() {
    // Unregistered before the descriptor is closed, so no event is written to a closed one.
    removeTraceSink(sink_);
    if (ownsFd_) ::close(fd_);
}

void TraceWriter::write(const TraceEvent& event) {
    if (failed_) return;
    std::string line = formatTraceLine(clock_.seconds(), event);
    line += '\n';
    failed_ = !writeAll(fd_, line.data(), line.size());
}

}  // namespace kite::runner
