// files.h - whole-file reads and crash-safe whole-file writes.
//
// writeFileAtomic() writes a temporary file in the target's folder, fsyncs it,
// renames it over the target and fsyncs the folder: after a crash at any moment the
// target holds either its old or its new content, never a mix. On failure the target
// is untouched, the temporary file is removed and `error` says what went wrong.
// POSIX only; no other dependencies.
#pragma once

#include <cstddef>
#include <string>

namespace kite {

bool readFile(const std::string& path, std::string& out, std::string* error = nullptr);
// Makes `folder` and every missing folder above it (like mkdir -p).
bool makeFolders(const std::string& folder, std::string* error = nullptr);
// The folder part of a path ("." for a bare file name).
std::string folderOf(const std::string& path);
bool writeFileAtomic(const std::string& path, const void* data, size_t size,
                     std::string* error = nullptr);

}  // namespace kite
