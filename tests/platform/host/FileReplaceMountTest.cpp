// Saving where mounts stand in the way: a file mounted over its name, a small file system that is
// full, and one that follows no symbolic links. Each case runs as root in a mount namespace of
// its own, so that its mounts go with it; where mounting is not allowed the case is skipped.
#include "platform/host/FileServices.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string OldBytes = "255\r\n";
const std::string NewBytes = "16711680\r\n";

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Fills the file system that holds `dir` up to the last byte.
void Fill(const std::string& dir) {
    int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string block(512, 'x');
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
}

// A small file system, mounted on `dir` with `options`.
bool MountSmall(const std::string& dir, const char* options, unsigned long flags = 0) {
    return mount("tmpfs", dir.c_str(), "tmpfs", flags, options) == 0;
}

struct MountCase {
    const char* Name;
    // Runs in the namespace with `dir` an empty directory; returns what went wrong, or nothing.
    std::function<std::string(const std::string& dir)> Run;
};

void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.Name;
}

const MountCase Cases[] = {
    {"BindMountedFile",
     [](const std::string& dir) -> std::string {
         Put(dir + "/kept.ini", OldBytes);
         Put(dir + "/vantrel.ini", "");
         if (mount((dir + "/kept.ini").c_str(), (dir + "/vantrel.ini").c_str(), nullptr, MS_BIND,
                   nullptr) != 0)
             return "SKIP: cannot bind-mount a file";
         if (!host::CreatePosixFileServices()->Replace(dir + "/vantrel.ini", NewBytes))
             return "not saved";
         if (Content(dir + "/kept.ini") != NewBytes)
             return "the mounted file holds \"" + Content(dir + "/kept.ini") + "\"";
         if (umount((dir + "/vantrel.ini").c_str()) != 0)
             return "the mount went";
         if (Entries(dir) != std::set<std::string>{"kept.ini", "vantrel.ini"})
             return "files were left beside";
         return {};
     }},
    // Room for the file, not for a copy beside it.
    {"FullFileSystemWithRoomForOneCopy",
     [](const std::string& dir) -> std::string {
         if (!MountSmall(dir, "size=16k"))
             return "SKIP: cannot mount a file system";
         Put(dir + "/vantrel.ini", OldBytes);
         Fill(dir);
         if (!host::CreatePosixFileServices()->Replace(dir + "/vantrel.ini", NewBytes))
             return "not saved";
         if (Content(dir + "/vantrel.ini") != NewBytes)
             return "the file holds \"" + Content(dir + "/vantrel.ini") + "\"";
         if (Entries(dir) != std::set<std::string>{"filler", "vantrel.ini"})
             return "files were left beside";
         return {};
     }},
    // No room for what is longer than the old content: the old content stays whole.
    {"FullFileSystemWithoutRoom",
     [](const std::string& dir) -> std::string {
         if (!MountSmall(dir, "size=16k"))
             return "SKIP: cannot mount a file system";
         Put(dir + "/vantrel.ini", OldBytes);
         Fill(dir);
         std::string longer = NewBytes + std::string(8192, ' ');
         if (host::CreatePosixFileServices()->Replace(dir + "/vantrel.ini", longer))
             return "saved without room";
         if (Content(dir + "/vantrel.ini") != OldBytes)
             return "the file holds \"" + Content(dir + "/vantrel.ini").substr(0, 20) + "\"";
         if (Entries(dir) != std::set<std::string>{"filler", "vantrel.ini"})
             return "files were left beside";
         return {};
     }},
    // The kernel refuses to follow links here: the save must not find its way around that.
    {"FileSystemThatFollowsNoLinks",
     [](const std::string& dir) -> std::string {
         if (!MountSmall(dir, "size=64k"))
             return "SKIP: cannot mount a file system";
         Put(dir + "/target.ini", OldBytes);
         fs::create_symlink("target.ini", dir + "/vantrel.ini");
         if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_NOSYMFOLLOW, "size=64k") != 0)
             return "SKIP: the kernel has no mounts without link following";
         auto files = host::CreatePosixFileServices();
         if (files->ReadStart(dir + "/vantrel.ini", 255))
             return "read through the link";
         if (files->Replace(dir + "/vantrel.ini", NewBytes))
             return "saved through the link";
         if (Content(dir + "/target.ini") != OldBytes)
             return "the link's file holds \"" + Content(dir + "/target.ini") + "\"";
         if (!fs::is_symlink(dir + "/vantrel.ini"))
             return "the link was replaced";
         return {};
     }},
};

class FileReplaceMounted : public ::testing::TestWithParam<MountCase> {};

TEST_P(FileReplaceMounted, SavesWhereItCanAndKeepsWhatItCannot) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    char pattern[] = "/tmp/vantrel-mount-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    int code = testsupport::RunInChild([&] {
        close(pipeFds[0]);
        std::string message;
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            message = "SKIP: no mount namespace of its own";
        else
            message = GetParam().Run(dir);
        ssize_t written = write(pipeFds[1], message.data(), message.size());
        return written == ssize_t(message.size()) ? 0 : 2;
    });
    close(pipeFds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    std::error_code ec;
    fs::remove_all(dir, ec);

    ASSERT_EQ(code, 0) << "the case's process failed";
    if (message.rfind("SKIP: ", 0) == 0)
        GTEST_SKIP() << message.substr(6);
    EXPECT_EQ(message, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceMounted, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
