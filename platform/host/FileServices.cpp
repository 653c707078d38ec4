#include "platform/host/FileServices.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

class PosixFileServices : public FileServices {
public:
    std::optional<std::string> ReadStart(const std::string& name, std::size_t maxBytes) override {
        // Non-blocking, so that opening a FIFO does not wait for a writer.
        int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return std::nullopt;
        }
        std::string out(maxBytes, '\0');
        std::size_t got = 0;
        while (got < maxBytes) {
            ssize_t n = read(fd, out.data() + got, maxBytes - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        close(fd);
        out.resize(got);
        return out;
    }

    bool Replace(const std::string& name, std::string_view bytes) override {
        std::string target = Resolve(name);
        if (target.empty())
            return false;
        mode_t mode = 0644;
        struct stat st;
        if (stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)
                return false;
            // Can this user write it? (Without this, the rename would replace a file that the
            // user may not change.)
            int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (probe < 0)
                return false;
            close(probe);
            mode = st.st_mode & 07777;
        } else if (errno != ENOENT) {
            return false;
        }

        std::string temp = target + ".XXXXXX";
        int fd = mkstemp(temp.data());
        if (fd < 0)
            return false;
        bool ok = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
            unlink(temp.c_str());
            return false;
        }
        return true;
    }

private:
    // The file a name stands for: a symbolic link is followed to the file it names; a name
    // without a file yet stays as it is.
    static std::string Resolve(const std::string& name) {
        if (name.empty())
            return {};
        struct stat st;
        if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            char buf[PATH_MAX];
            if (!realpath(name.c_str(), buf))
                return {}; // a dangling link: where the content would go is unclear
            return buf;
        }
        return name;
    }

    static bool WriteAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
};

std::unique_ptr<FileServices>& Current() {
    static std::unique_ptr<FileServices> services = CreatePosixFileServices();
    return services;
}

} // namespace

std::unique_ptr<FileServices> CreatePosixFileServices() {
    return std::make_unique<PosixFileServices>();
}

FileServices& CurrentFileServices() {
    return *Current();
}

void SetFileServices(std::unique_ptr<FileServices> services) {
    Current() = services ? std::move(services) : CreatePosixFileServices();
}

} // namespace host
