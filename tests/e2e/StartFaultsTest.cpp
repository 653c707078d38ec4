// The real program started in a hostile process setting: its standard descriptors closed, its
// standard error a pipe nobody reads, a server that takes the connection and never answers, a
// DISPLAY of any length and bytes.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>

using x11test::Reap;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

// Starts the program after `prepare` has set up the child's descriptors; DISPLAY is `display`
// when given, else the test's own.
pid_t StartProgram(const std::function<void()>& prepare,
                   std::optional<std::string> display = std::nullopt) {
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir("/tmp") != 0)
            _exit(126);
        if (display)
            setenv("DISPLAY", display->c_str(), 1);
        prepare();
        execl(VANTREL_BINARY, VANTREL_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Standard error into a file the test reads; the rest on /dev/null.
struct ErrorFile {
    ErrorFile() {
        char pattern[] = "/tmp/vantrel-start-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        Path = pattern;
    }
    ~ErrorFile() { unlink(Path.c_str()); }
    std::function<void()> Prepare() const {
        return [path = Path] {
            int null = open("/dev/null", O_RDWR);
            int err = open(path.c_str(), O_WRONLY | O_TRUNC);
            dup2(null, 0);
            dup2(null, 1);
            dup2(err, 2);
        };
    }
    std::string Text() const {
        std::ifstream in(Path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Path;
};

// How a child ended: "exit N" or "signal N".
std::string Ending(pid_t pid, int limitMs) {
    int status = 0;
    pid_t reaped = 0;
    WaitFor([&] { return (reaped = waitpid(pid, &status, WNOHANG)) != 0; }, limitMs);
    if (reaped == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return "still running";
    }
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

// With standard error a pipe whose reader has gone, the line about the missing display cannot be
// written: it is dropped, and the program ends with its code, not by SIGPIPE.
TEST(StartFaults, AnErrorLineIntoABrokenPipeIsDropped) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    pid_t pid = StartProgram(
        [&] {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(fds[1], 2);
        },
        x11test::UnusedDisplay());
    close(fds[1]);
    EXPECT_EQ(Ending(pid, 10000), "exit 1");
}

// Started with 0, 1 and 2 closed, the program runs with /dev/null on them, so that what it opens
// itself (the connection, the wake-up pipe) takes other numbers and no error line goes there.
TEST(StartFaults, ClosedStandardDescriptorsAreDevNull) {
    if (!e2e::HaveTools())
        GTEST_SKIP() << "Xvfb or xdotool is not available";
    TestServer server;
    ASSERT_TRUE(server.Ready());
    pid_t pid = StartProgram([] {
        close(0);
        close(1);
        close(2);
    });
    ASSERT_NE(e2e::WaitForMainWindow(server), None) << "the program did not come up";
    for (int fd = 0; fd <= 2; ++fd) {
        std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
        std::error_code ec;
        EXPECT_EQ(std::filesystem::read_symlink(link, ec).string(), "/dev/null") << fd;
    }
    kill(pid, SIGTERM);
    Reap(pid, 5000);
}

// A server that accepts the connection and never answers: the start gives up after its deadline
// with one line and exit code 1.
TEST(StartFaults, AServerThatNeverAnswersEndsTheStartWithOneLine) {
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(listen(listener, 4), 0); // the kernel takes the connection; nobody answers
    int port = ntohs(address.sin_port);
    ASSERT_GE(port, 6000);
    std::string display = "127.0.0.1:" + std::to_string(port - 6000);

    ErrorFile errors;
    pid_t pid = StartProgram(errors.Prepare(), display);
    EXPECT_EQ(Ending(pid, 30000), "exit 1");
    close(listener);
    EXPECT_EQ(errors.Text(),
              "vantrel: the X display " + display + " did not answer within 10 seconds\n");
}

// A DISPLAY of 10 KB with a line feed in it: the message shows its start, escaped, on one line.
TEST(StartFaults, AHugeDisplayIsCutAndEscapedInTheMessage) {
    std::string display = ":\n" + std::string(10240, '9');
    ErrorFile errors;
    pid_t pid = StartProgram(errors.Prepare(), display);
    EXPECT_EQ(Ending(pid, 10000), "exit 1");
    std::string said = errors.Text();
    EXPECT_EQ(said,
              "vantrel: cannot open the X display DISPLAY=:\\n" + std::string(62, '9') + "...\n");
}

} // namespace
