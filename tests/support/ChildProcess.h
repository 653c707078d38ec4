#pragma once
// Runs a step of a test in a child process of its own: as another user, in a mount namespace of
// its own, or to be killed in the middle. The parent never waits without a limit.
#include <chrono>
#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// An unprivileged user and group for tests run as root, and a second one for "someone else".
// Neither needs an entry in the user database.
inline constexpr uid_t TestUser = 65534;
inline constexpr gid_t TestGroup = 65534;
inline constexpr uid_t OtherUser = 65533;
inline constexpr gid_t OtherGroup = 65533;

// Waits for the child at most limitMs; one that overstays is killed. The exit code, or -1 for a
// child that died by a signal or overstayed.
inline int ReapChild(pid_t pid, int limitMs = 30000) {
    if (pid <= 0)
        return -1;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    pid_t reaped = 0;
    while ((reaped = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (reaped < 0)
        return -1;
    if (reaped == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child and returns what it returned (0 to 255), or -1.
inline int RunInChild(const std::function<int()>& body, int limitMs = 30000) {
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return ReapChild(pid, limitMs);
}

// Turns this process into the given user for good, without root's rights; false if it could not.
inline bool BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {}) {
    return setgroups(groups.size(), groups.data()) == 0 && setresgid(gid, gid, gid) == 0 &&
           setresuid(uid, uid, uid) == 0 && geteuid() == uid;
}

} // namespace testsupport
