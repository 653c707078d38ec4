#include "app/ProcessSetup.h"
#include "platform/host/FileServices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Under a file-size limit smaller than the new settings (ulimit -f), the program's save fails as
// any failed write does and the program goes on; the signal the kernel sends for such a write
// would otherwise end it.
TEST(ProcessSetup, ASaveBeyondTheFileSizeLimitFailsAndTheProgramGoesOn) {
    char pattern[] = "/tmp/vantrel-fsize-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern, file = dir + "/vantrel.ini";
    std::ofstream(file, std::ios::binary) << "16711680\r\n";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL); // as a shell starts the program
        IgnoreFileSizeLimitSignal();
        rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool saved = host::CreatePosixFileServices()->Replace(file, "255 and then a long tail\r\n");
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0)
        << "the failed save was reported as saved";
    EXPECT_EQ(Read(file), "16711680\r\n");
    std::filesystem::remove_all(dir);
}

} // namespace
