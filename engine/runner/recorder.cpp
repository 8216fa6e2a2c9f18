// recorder.cpp - input to script lines.
#include "runner/recorder.h"

#include <cerrno>
#include <cstring>

#include "runner/frame_clock.h"

namespace kite::runner {

std::unique_ptr<ScriptRecorder> ScriptRecorder::open(const std::string& path, const std::string& header,
                                                     std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        if (error) *error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ScriptRecorder> r(new ScriptRecorder(f));
    size_t start = 0;
    // Puts each header line behind "# ". A final newline adds no empty line: "a\nb\n" gives "# a"
    // and "# b".
    while (start < header.size()) {
        const size_t nl = header.find('\n', start);
        r->line("# " + header.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        start = nl == std::string::npos ? header.size() : nl + 1;
    }
    return r;
}

// Closes without reporting a failure; call close() first to learn whether the recording is whole.
ScriptRecorder::~ScriptRecorder() {
    if (file_) std::fclose(file_);
}

bool ScriptRecorder::close() {
    if (!file_) return !failed_;
    // fclose comes first in the expression so that the file is closed even after an earlier write
    // failed.
    failed_ = std::fclose(file_) != 0 || failed_;
    file_ = nullptr;
    return !failed_;
}

void ScriptRecorder::line(const std::string& text) {
    if (failed_) return;  // a recording with a hole would replay another game
    // Flushed line by line, so what was recorded has left the program's buffer if it later
    // crashes.
    failed_ = std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0;
}

void ScriptRecorder::catchUp(int64_t frames) {
    if (frames <= written_) return;
    // Writes only the difference: with 120 frames written and 150 reached, a wait of 30 frames.
    // Events of the same frame get no wait between them.
    line(formatWait(frames - written_, kFramesPerSecond));
    written_ = frames;
}

void ScriptRecorder::event(int64_t framesBefore, const InputEvent& e) {
    catchUp(framesBefore);
    line(formatEvent(e));
}

// The closing wait keeps the frames after the last input, so a replay runs as long as the recorded
// game.
void ScriptRecorder::finish(int64_t framesRun) { catchUp(framesRun); }

}  // namespace kite::runner
