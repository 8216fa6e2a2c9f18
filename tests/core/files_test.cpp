// Whole-file reads and atomic replaces against every kind of thing a path can name.
#include "core/files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh directory of its own, so fixed names such as "target" and "real"
// cannot collide between tests or between runs side by side.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kite-files-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and is copied into dir_ only afterwards.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, and the code is not looked at, so a failed
        // clean-up never fails a test.
        fs::remove_all(dir_, ec);
    }
    std::string at(const std::string& name) const { return dir_ + "/" + name; }
    static void put(const std::string& path, const std::string& text) {
        // A failed ASSERT leaves only this helper: the calling test is marked as failed but goes
        // on. Files are set up through writeFileAtomic itself, so a fault there shows in the read
        // tests too.
        ASSERT_TRUE(kite::writeFileAtomic(path, text.data(), text.size()));
    }
    static std::string contents(const std::string& path) {
        std::string text;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(kite::readFile(path, text));
        return text;
    }

    std::string dir_;
};

// What a path names when a write or a read reaches it.
enum class Kind { Regular, Missing, Symlink, DanglingSymlink, SymlinkLoop, Device, Fifo, Folder, Socket };

struct PathCase {
    const char* name;
    Kind kind;
    bool writable;  // an atomic replace goes ahead
    bool readable;  // readFile gives the content
};

// The two flags differ only for a missing file and a dangling link: a write can create the file
// there, while a read has nothing to give.
const PathCase kPathCases[] = {
    {"regular", Kind::Regular, true, true},
    {"missing", Kind::Missing, true, false},
    {"symlink", Kind::Symlink, true, true},
    {"dangling_symlink", Kind::DanglingSymlink, true, false},
    {"symlink_loop", Kind::SymlinkLoop, false, false},
    {"device", Kind::Device, false, false},
    {"fifo", Kind::Fifo, false, false},
    {"folder", Kind::Folder, false, false},
    {"socket", Kind::Socket, false, false},
};

class FilesPathTest : public FilesTest, public ::testing::WithParamInterface<PathCase> {
protected:
    // Makes the thing under test at "target"; false when this machine cannot make it.
    bool make(Kind kind) {
        const std::string path = at("target");
        switch (kind) {
        case Kind::Regular: put(path, "old"); return true;
        case Kind::Missing: return true;
        case Kind::Symlink:
            put(at("real"), "old");
            // A relative link target is resolved from the link's own folder, so this reaches the
            // "real" just written, whatever the working directory of the test is.
            return ::symlink("real", path.c_str()) == 0;
        case Kind::DanglingSymlink: return ::symlink("made-later", path.c_str()) == 0;
        case Kind::SymlinkLoop:
            // target points to other and other back to target, so following the links never
            // arrives at a file.
            return ::symlink("other", path.c_str()) == 0 && ::symlink("target", at("other").c_str()) == 0;
        case Kind::Device:  // the null device, made here so nothing of the machine's is at stake
            // Making a device node usually needs privileges; without them mknod fails, make
            // returns false and the case is skipped.
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case Kind::Fifo: return ::mkfifo(path.c_str(), 0644) == 0;
        case Kind::Folder: return ::mkdir(path.c_str(), 0755) == 0;
        case Kind::Socket: {
            // The descriptor goes into socket_ before anything can fail, so TearDown closes it on
            // the early return below as well. It is bind that creates the entry in the folder.
            socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // sun_path is a short fixed array. Using >= keeps one byte free, and as addr starts
            // zeroed, that byte ends the copied path.
            if (path.size() >= sizeof addr.sun_path) return false;
            path.copy(addr.sun_path, path.size());
            return ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        }
        }
        return false;
    }
    void TearDown() override {
        // Closing a bound socket leaves its name in the folder; the base TearDown then removes it
        // with the rest.
        if (socket_ >= 0) ::close(socket_);
        FilesTest::TearDown();
    }
    int socket_ = -1;
};

TEST_P(FilesPathTest, ReplacesOnlyRegularFilesAndFollowsLinks) {
    const PathCase& c = GetParam();
    if (!make(c.kind)) GTEST_SKIP() << "cannot make a " << c.name << " here";
    // lstat describes the entry itself and does not follow links, so it works on a loop too. For a
    // missing target it fails and leaves the zeros, which are not used since that case is
    // writable.
    struct stat before {};
    ::lstat(at("target").c_str(), &before);

    std::string error;
    const bool wrote = kite::writeFileAtomic(at("target"), "new", 3, &error);
    EXPECT_EQ(wrote, c.writable) << error;
    if (!c.writable) {
        EXPECT_FALSE(error.empty());
        struct stat after {};
        ASSERT_EQ(::lstat(at("target").c_str(), &after), 0);
        // st_mode holds the file type as well as the permissions, so a regular file put in place
        // of the FIFO or folder shows here. The inode check also catches a new entry of the same
        // type.
        EXPECT_EQ(after.st_mode, before.st_mode) << "the thing at the path was replaced";
        EXPECT_EQ(after.st_ino, before.st_ino);
    } else if (c.kind == Kind::Symlink) {
        EXPECT_TRUE(fs::is_symlink(at("target"))) << "the link itself was replaced";
        EXPECT_EQ(contents(at("real")), "new");
    } else if (c.kind == Kind::DanglingSymlink) {
        EXPECT_TRUE(fs::is_symlink(at("target")));
        // The write has to create the file the link names, beside the link, and leave the link as
        // it was.
        EXPECT_EQ(contents(at("made-later")), "new");
    } else {
        EXPECT_EQ(contents(at("target")), "new");
    }
    // No temporary file stays behind, whatever happened.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

TEST_P(FilesPathTest, ReadsOnlyRegularFilesWithoutBlocking) {
    const PathCase& c = GetParam();
    if (!make(c.kind)) GTEST_SKIP() << "cannot make a " << c.name << " here";
    std::string text, error;
    // A FIFO with no writer would block a plain open and read forever.
    EXPECT_EQ(kite::readFile(at("target"), text, &error), c.readable) << error;
    // Every readable case was set up with "old"; for the others only the refusal is checked.
    if (c.readable) {
        EXPECT_EQ(text, "old");
    }
}

// The name function makes the case name the last part of the test's name, so names in the table
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FilesPathTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, ReadStopsAtTheLimit) {
    put(at("big"), std::string(1000, 'x'));
    std::string text;
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and are refused with 999.
    EXPECT_TRUE(kite::readFile(at("big"), text, nullptr, 1000));
    EXPECT_EQ(text.size(), 1000u);
    std::string error;
    EXPECT_FALSE(kite::readFile(at("big"), text, &error, 999));
    EXPECT_EQ(errno, EFBIG);
    // text still held the 1000 bytes of the first read, so this shows that a refused read clears
    // the string and leaves no old content.
    EXPECT_TRUE(text.empty());
    // /dev/zero has no end; a read must refuse it rather than grow without bound.
    EXPECT_FALSE(kite::readFile("/dev/zero", text, &error));
    // EINVAL and not EFBIG: the refusal is for what the path names, not for reaching the limit.
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(FilesTest, LeftoverTempsOfGoneProcessesAreRemoved) {
    put(at("settings.json"), "{}");
    // A process that has ended: a child that exits at once.
    const pid_t gone = ::fork();
    // _exit skips exit handlers and the flushing of buffers copied from the parent, so the child
    // cannot print the test output a second time.
    if (gone == 0) ::_exit(0);
    // The child must be waited for before its number counts as gone: until then it is a zombie and
    // still holds the pid.
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // Each name to be kept differs from the dead one in what matters: a pid that still runs (this
    // process, or init), another base name, or no number where the pid belongs.
    const std::string mine = "settings.json.tmp." + std::to_string(::getpid()) + ".3";
    const std::string dead = "settings.json.tmp." + std::to_string(gone) + ".7";
    const std::string live = "settings.json.tmp.1.0";  // init never ends
    const std::string other = "other.json.tmp." + std::to_string(gone) + ".1";
    const std::string odd = "settings.json.tmp.x.1";
    for (const std::string& name : {mine, dead, live, other, odd}) put(at(name), "partial");

    kite::removeLeftoverTemps(at("settings.json"));

    EXPECT_FALSE(fs::exists(at(dead)));
    for (const std::string& name : {mine, live, other, odd, std::string("settings.json")})
        EXPECT_TRUE(fs::exists(at(name))) << name;
}

}  // namespace
