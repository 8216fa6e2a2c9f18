// files.cpp - POSIX file helpers for the settings store and picture writers.
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace kite {
namespace {

// Failures travel as a false result with a text and errno: fail() appends the system's reason,
// while refuse() sets a code of its own. writeFileAtomic() resolves the path with replaceTarget(),
// fills a sibling file named by tempName() and renames it into place. That name carries the
// writer's process id, which removeLeftoverTemps() reads back through tempOwner() to tell
// abandoned files from those still being written.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// Refusal with its own errno and text.
bool refuse(std::string* error, int code, const std::string& what) {
    errno = code;
    if (error) *error = what;
    return false;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked: if 60 of 100 are accepted, the next round
        // starts 60 further on with 40 left.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied for the message that fail() builds.
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

constexpr const char* kTempInfix = ".tmp.";

// Unique per process and call, so concurrent writers never share a temporary file.
std::string tempName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + kTempInfix + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// The writer's process id of a temporary name "NAME.tmp.PID.N" of `base`, or 0.
pid_t tempOwner(std::string_view entry, std::string_view base) {
    // For base "save", the entry "save.tmp.812.3" leaves "812.3" after the prefix; the dot is at
    // 3, the digits before it give 812 and the rest is a plain number, so 812 is returned.
    const std::string prefix = std::string(base) + kTempInfix;
    if (!entry.starts_with(prefix)) return 0;
    entry.remove_prefix(prefix.size());
    const size_t dot = entry.find('.');
    if (dot == std::string_view::npos || dot + 1 == entry.size()) return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(entry.data(), entry.data() + dot, pid);
    // Parsing must stop exactly at the dot, so "81x.3" is rejected. Zero and negative values are
    // refused because kill() takes them as process groups.
    if (ec != std::errc() || end != entry.data() + dot || pid <= 0) return 0;
    for (char c : entry.substr(dot + 1))
        if (c < '0' || c > '9') return 0;
    return pid;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/a" yields "/" instead of an empty string; "a/b" yields "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder, std::string* error) {
    if (folder.empty()) return true;
    // The search starts at 1 so that a leading slash does not produce an empty part. "/a/b" makes
    // "/a" and then, with no slash left, the whole path.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        // EEXIST counts as done, so parents that are already there, or that another process makes
        // meanwhile, do not stop the walk.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return fail(error, "cannot make folder " + part);
        if (end == std::string::npos) return true;
    }
}

bool readFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    // Non-blocking open: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(error, "cannot open");
    // A failed open leaves out as it was; from here on a failure leaves it empty.
    out.clear();
    struct stat info {};
    // The steps are chained through ok, so the first failure skips the later ones and its message
    // stays.
    bool ok = ::fstat(fd, &info) == 0 || fail(error, "cannot read");
    ok = ok && (S_ISREG(info.st_mode) || refuse(error, EINVAL, std::string("is ") + kindOf(info.st_mode)));
    // Refuses a large file before reading it; the loop checks again because the size can change
    // after fstat().
    ok = ok && (static_cast<uint64_t>(info.st_size) <= maxBytes ||
                refuse(error, EFBIG, "is larger than " + std::to_string(maxBytes) + " bytes"));
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = fail(error, "cannot read");
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<size_t>(n) > maxBytes) {  // grew while read
            ok = refuse(error, EFBIG, "is larger than " + std::to_string(maxBytes) + " bytes");
        } else {
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    // close() may overwrite errno, which callers use to tell the failures apart.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!ok) out.clear();
    return ok;
}

bool replaceTarget(const std::string& path, std::string& target, std::string* error) {
    // Linux gives up on chains of more than 40 links; so do we.
    std::string current = path;
    // Hop 0 looks at the path itself, so 41 lookups allow 40 links followed by the file they lead
    // to.
    for (int hops = 0; hops <= 40; ++hops) {
        // lstat() describes the link itself; stat() would follow it and hide where the chain goes.
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return fail(error, "cannot look at " + current);
            target = current;  // nothing there (a dangling link names what to make)
            return true;
        }
        if (S_ISREG(info.st_mode)) {
            target = current;
            return true;
        }
        if (!S_ISLNK(info.st_mode))
            return refuse(error, EINVAL, current + " is " + kindOf(info.st_mode) + ", not a regular file; it is left as it is");
        char link[4096];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
        if (n < 0) return fail(error, "cannot read the link " + current);
        const std::string next(link, static_cast<size_t>(n));
        // A relative link counts from the folder that holds it: "../x/save" read from "/d/s/save"
        // continues at "/d/s/../x/save".
        current = next.starts_with('/') ? next : folderOf(current) + "/" + next;
    }
    return refuse(error, ELOOP, path + ": too many levels of symbolic links");
}

void removeLeftoverTemps(const std::string& path) {
    const std::string folder = folderOf(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the base name.
    const std::string base = path.substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = tempOwner(entry->d_name, base);
        // kill(pid, 0) fails with ESRCH only when no such process exists.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlink((folder + "/" + entry->d_name).c_str());
    }
    ::closedir(dir);
}

bool writeFileAtomic(const std::string& requested, const void* data, size_t size, std::string* error) {
    std::string path;
    if (!replaceTarget(requested, path, error)) return false;
    // Named after the resolved target, so both lie in one folder and rename() does not have to
    // cross file systems.
    const std::string temp = tempName(path);
    // O_EXCL makes the open fail if the name already exists, instead of writing into that file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temp);
    const char* bytes = static_cast<const char*>(data);
    bool ok = writeAll(fd, bytes, size) || fail(error, "cannot write " + temp);
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    ok = ok && (::fsync(fd) == 0 || fail(error, "cannot sync " + temp));
    // close() comes first in the expression so that the descriptor is released even after a failed
    // write; the trailing ok keeps that earlier failure.
    ok = (::close(fd) == 0 || fail(error, "cannot close " + temp)) && ok;
    ok = ok && (::rename(temp.c_str(), path.c_str()) == 0 || fail(error, "cannot rename"));
    if (!ok) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so failing to open or sync the folder does not turn the
    // result into an error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace kite
