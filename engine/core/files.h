// files.h - whole-file reads and crash-safe whole-file writes.
//
// writeFileAtomic() writes a temporary file in the target's folder, fsyncs it,
// renames it over the target and fsyncs the folder: after a crash at any moment the
// target holds either its old or its new content, never a mix. On failure the target
// is untouched, the temporary file is removed and `error` says what went wrong.
// The replace happens only over a regular file or where nothing is: a symbolic link
// is followed and its final target replaced (in the target's folder, so the link
// keeps working); a device, FIFO, folder or socket is refused and left as it is.
//
// readFile() reads regular files only (a FIFO or device is refused at once instead
// of blocking or never ending), up to `maxBytes`; errno is ENOENT for a missing file,
// EINVAL for one that is not a regular file and EFBIG for one that is too large.
// POSIX only; no other dependencies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kite {

bool readFile(const std::string& path, std::string& out, std::string* error = nullptr,
              size_t maxBytes = SIZE_MAX);
// Makes `folder` and every missing folder above it (like mkdir -p).
bool makeFolders(const std::string& folder, std::string* error = nullptr);
// The folder part of a path ("." for a bare file name).
std::string folderOf(const std::string& path);
bool writeFileAtomic(const std::string& path, const void* data, size_t size,
                     std::string* error = nullptr);
// The file an atomic replace of `path` writes: `path` when it is a regular file or
// missing, the end of its chain of symbolic links when it is one; false (with
// `error`) for anything else and for a loop of links.
bool replaceTarget(const std::string& path, std::string& target, std::string* error = nullptr);
// Removes the temporary files that writers of `path` in processes that are gone left
// behind (a kill during a write). Those of running processes stay.
void removeLeftoverTemps(const std::string& path);

}  // namespace kite
