// Saving where the file system has no nameless files (NFS, and file systems that never learnt
// O_TMPFILE): the copy gets its fixed name instead, and still nothing is left beside the file.
// The C library's openat is replaced in this test program to refuse O_TMPFILE with the error
// such a file system gives, while a test asks for it.
#include "platform/host/FileServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<int> RefuseTmpfileWith{0};
} // namespace

extern "C" int openat(int dir, const char* path, int flags, ...) {
    unsigned mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, unsigned);
        va_end(rest);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && RefuseTmpfileWith != 0) {
        errno = RefuseTmpfileWith;
        return -1;
    }
    using Real = int (*)(int, const char*, int, ...);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "openat"));
    return real(dir, path, flags, mode);
}

namespace fs = std::filesystem;

namespace {

class FileServicesNoTmpfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-notmpfile-XXXXXX";
        FDir = mkdtemp(pattern);
        ASSERT_FALSE(FDir.empty());
        FUmask = umask(027);
    }
    void TearDown() override {
        RefuseTmpfileWith = 0;
        umask(FUmask);
        std::error_code ec;
        fs::remove_all(FDir, ec);
    }
    std::string Path() const { return FDir + "/vantrel.ini"; }
    std::string Content() const {
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::perms Mode() const { return fs::status(Path()).permissions() & fs::perms::mask; }
    std::size_t EntryCount() const {
        return std::size_t(std::distance(fs::directory_iterator(FDir), {}));
    }

    std::unique_ptr<host::FileServices> FFiles = host::CreatePosixFileServices();
    std::string FDir;
    mode_t FUmask = 022;
};

TEST_F(FileServicesNoTmpfileTest, ANamedCopyServesAndGoes) {
    const int refusals[] = {EOPNOTSUPP, EISDIR, EINVAL};
    for (int refusal : refusals) {
        SCOPED_TRACE(strerror(refusal));
        fs::remove(Path());
        RefuseTmpfileWith = refusal;
        // A new file: the mode the umask gives.
        ASSERT_TRUE(FFiles->Replace(Path(), "255\r\n"));
        EXPECT_EQ(Content(), "255\r\n");
        EXPECT_EQ(Mode(), fs::perms(0640));
        EXPECT_EQ(EntryCount(), 1u) << "only the file itself";
        // An existing file replaced by the copy: its mode kept, its old content gone.
        fs::permissions(Path(), fs::perms(0604));
        ASSERT_TRUE(FFiles->Replace(Path(), "-16\r\n"));
        EXPECT_EQ(Content(), "-16\r\n");
        EXPECT_EQ(Mode(), fs::perms(0604));
        EXPECT_EQ(EntryCount(), 1u) << "only the file itself";
    }
}

TEST_F(FileServicesNoTmpfileTest, AnotherRefusalWritesInPlaceOrSaysNo) {
    // Refused for a reason a named copy would meet too: an existing file is written where it is,
    // a new one cannot be made.
    RefuseTmpfileWith = EACCES;
    std::ofstream(Path(), std::ios::binary) << "1\r\n";
    EXPECT_TRUE(FFiles->Replace(Path(), "8421631\r\n"));
    EXPECT_EQ(Content(), "8421631\r\n");
    EXPECT_EQ(EntryCount(), 1u);
    fs::remove(Path());
    EXPECT_FALSE(FFiles->Replace(Path(), "2\r\n"));
    EXPECT_EQ(EntryCount(), 0u);
}

} // namespace
