#include "app/ProcessSetup.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void IgnoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void OpenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1)
            continue;
        // The lowest free number is taken: the closed one itself, as the lower ones are open.
        int null = open("/dev/null", O_RDWR);
        if (null > fd)
            close(null); // cannot happen while the lower ones are open; never keep a stray one
    }
}
