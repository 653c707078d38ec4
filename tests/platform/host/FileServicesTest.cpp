#include "platform/host/FileServices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-files-XXXXXX";
        FDir = mkdtemp(pattern);
        ASSERT_FALSE(FDir.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FDir, ec);
    }
    std::string Path(const std::string& name) const { return FDir + "/" + name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t EntryCount() const {
        return std::size_t(std::distance(fs::directory_iterator(FDir), {}));
    }

    std::unique_ptr<host::FileServices> FFiles = host::CreatePosixFileServices();
    std::string FDir;
};

TEST_F(FileServicesTest, ReadsAtMostTheAskedBytesFromTheStart) {
    Put("a", "0123456789");
    EXPECT_EQ(FFiles->ReadStart(Path("a"), 4), "0123");
    EXPECT_EQ(FFiles->ReadStart(Path("a"), 100), "0123456789");
    Put("empty", "");
    EXPECT_EQ(FFiles->ReadStart(Path("empty"), 10), "");
}

TEST_F(FileServicesTest, WhatCannotBeOpenedGivesNothing) {
    fs::create_directory(Path("dir"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    // A FIFO without a writer would block an ordinary open for ever.
    for (const char* name : {"missing", "dir", "fifo", "missing/below"})
        EXPECT_FALSE(FFiles->ReadStart(Path(name), 10).has_value()) << name;
}

// Reading a FIFO's name must not open it: a program waiting to write into it would be let go.
TEST_F(FileServicesTest, ReadingAFifoLeavesAWaitingWriterWaiting) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_symlink(Path("fifo"), Path("link"));
    pid_t writer = fork();
    if (writer == 0) {
        int fd = open(Path("fifo").c_str(), O_WRONLY); // blocks until the FIFO has a reader
        _exit(fd >= 0 ? 0 : 1);
    }
    ASSERT_GT(writer, 0);
    // Until the writer waits in its open (openat is system call 257 on x86-64).
    auto waiting = [&] {
        std::ifstream call("/proc/" + std::to_string(writer) + "/syscall");
        std::string number;
        call >> number;
        return number == "257" || number == "2";
    };
    for (int i = 0; i < 500 && !waiting(); ++i)
        usleep(2000);
    ASSERT_TRUE(waiting()) << "the writer never reached its open";
    for (const char* name : {"fifo", "link"})
        EXPECT_FALSE(FFiles->ReadStart(Path(name), 10).has_value()) << name;
    usleep(200000);
    int status = 0;
    EXPECT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the writer's open went through";
    kill(writer, SIGKILL);
    waitpid(writer, &status, 0);
}

TEST_F(FileServicesTest, ReplaceWritesExactBytesAndLeavesNoTemporaryFile) {
    EXPECT_TRUE(FFiles->Replace(Path("f"), std::string("255\r\n", 5)));
    EXPECT_EQ(Get("f"), "255\r\n");
    Put("f", "old content that is longer");
    EXPECT_TRUE(FFiles->Replace(Path("f"), "-16\r\n"));
    EXPECT_EQ(Get("f"), "-16\r\n");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileServicesTest, ReplaceRefusesWhatCannotBeWrittenAndKeepsIt) {
    Put("readonly", "42\r\n");
    fs::permissions(Path("readonly"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(Path("dir"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    for (const char* name : {"readonly", "dir", "fifo", "missing/below"})
        EXPECT_FALSE(FFiles->Replace(Path(name), "1\r\n")) << name;
    EXPECT_EQ(Get("readonly"), "42\r\n");
    EXPECT_TRUE(fs::is_directory(Path("dir")));
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileServicesTest, ReplaceFollowsASymbolicLinkToTheFileItNames) {
    Put("target", "1\r\n");
    fs::create_symlink(Path("target"), Path("link"));
    EXPECT_TRUE(FFiles->Replace(Path("link"), "2\r\n"));
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Get("target"), "2\r\n");
}

TEST_F(FileServicesTest, ReplaceKeepsFileModes) {
    Put("f", "1\r\n");
    fs::permissions(Path("f"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(FFiles->Replace(Path("f"), "2\r\n"));
    EXPECT_EQ(fs::status(Path("f")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A write that fails half-way (here: the file-size limit, as a full disk would) keeps the old
// content whole and leaves no temporary file behind.
TEST_F(FileServicesTest, AFailedWriteKeepsTheOldContent) {
    Put("f", "16711680\r\n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool replaced = FFiles->Replace(Path("f"), "255 and much more than four bytes\r\n");
        _exit(replaced ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(Get("f"), "16711680\r\n");
    EXPECT_EQ(EntryCount(), 1u);
}

// Another process holds a lease on the file, as a file server does on what it serves: the first
// open asks it to let go. A holder that lets go soon after (here 20 ms) sees the save or the read
// go through; one that keeps the file leaves it untouched and the call fails, without waiting for
// the kernel's lease-break time.
struct LeaseCase {
    const char* Name;
    int Lease;   // F_RDLCK blocks writers, F_WRLCK readers too
    bool LetsGo; // the holder lets go when asked
    bool Read;   // ReadStart instead of Replace
    bool Succeeds;
};

class LeaseTest : public FileServicesTest, public ::testing::WithParamInterface<LeaseCase> {};

pid_t HoldLease(const std::string& path, int lease, bool letsGo) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    pid_t holder = fork();
    if (holder != 0) {
        close(ready[1]);
        char c = 0;
        bool held = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
        return held ? holder : -1;
    }
    static int fd = -1;
    fd = open(path.c_str(), lease == F_WRLCK ? O_RDWR : O_RDONLY);
    static bool letGo = false;
    letGo = letsGo;
    signal(SIGIO, [](int) {
        if (!letGo)
            return;
        usleep(20000);
        fcntl(fd, F_SETLEASE, F_UNLCK);
    });
    char ok = fd >= 0 && fcntl(fd, F_SETLEASE, lease) == 0 ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1)
        _exit(1);
    for (;;)
        pause();
}

TEST_P(LeaseTest, ACallGoesThroughOnlyWhenTheHolderLetsGo) {
    const LeaseCase& c = GetParam();
    Put("f", "16711680\r\n");
    pid_t holder = HoldLease(Path("f"), c.Lease, c.LetsGo);
    if (holder < 0)
        GTEST_SKIP() << "this file system gives no leases";
    bool succeeded;
    if (c.Read)
        succeeded = FFiles->ReadStart(Path("f"), 100) == std::optional<std::string>("16711680\r\n");
    else
        succeeded = FFiles->Replace(Path("f"), "255\r\n");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(succeeded, c.Succeeds);
    if (!c.Read) {
        EXPECT_EQ(Get("f"), c.Succeeds ? "255\r\n" : "16711680\r\n");
    }
    EXPECT_EQ(EntryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaseTest,
    ::testing::Values(LeaseCase{"SaveAfterAReadLeaseIsGiven", F_RDLCK, true, false, true},
                      LeaseCase{"SaveWhileAReadLeaseIsKept", F_RDLCK, false, false, false},
                      LeaseCase{"ReadAfterAWriteLeaseIsGiven", F_WRLCK, true, true, true},
                      LeaseCase{"ReadWhileAWriteLeaseIsKept", F_WRLCK, false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
