#include "platform/host/FileServices.h"

#include "platform/host/FileIdentity.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host {
namespace {

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : FFd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(FFd, other.FFd);
        return *this;
    }
    ~Descriptor() {
        if (FFd >= 0)
            close(FFd);
    }
    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }

private:
    int FFd;
};

// Opens the name as open() does. A file that another process holds a lease on (a file server's
// cache of it) refuses a non-blocking open with EWOULDBLOCK and asks the holder to let go; the
// holder may take the lease-break time (45 s by default) but as a rule lets go at once. So the
// open is tried again for some 600 ms; a holder that keeps the file longer wins, and the
// caller fails as for any other refusal.
template <typename Open> int OpenPastLease(Open open) {
    int fd = open();
    for (int waitMs = 10; fd < 0 && errno == EWOULDBLOCK && waitMs <= 320; waitMs *= 2) {
        usleep(useconds_t(waitMs) * 1000);
        fd = open();
    }
    return fd;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
        offset += n;
    }
    return true;
}

// Cutting back to the old size needs no room, so it does not fail for want of it.
void CutBack(int fd, off_t size) {
    while (ftruncate(fd, size) != 0 && errno == EINTR) {
    }
}

bool Writable(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0;
}

// Writes the file where it is. The part beyond the old end goes first and is taken back if it
// does not fit, so that a full disk leaves the old content whole; then the start is overwritten,
// which needs no new room, and what is left of the old content is cut off. At each step the file
// starts with the whole old or the whole new first line (for an old content whose first line
// ends, as every saved one does).
bool WriteInPlace(int fd, std::string_view bytes) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !Writable(st))
        return false;
    std::size_t old = std::size_t(st.st_size);
    if (bytes.size() > old && !WriteAllAt(fd, bytes.substr(old), off_t(old))) {
        CutBack(fd, off_t(old));
        return false;
    }
    if (!WriteAllAt(fd, bytes.substr(0, std::min(old, bytes.size())), 0)) {
        // A file system that copies on write may want room even for this.
        if (bytes.size() > old)
            CutBack(fd, off_t(old));
        return false;
    }
    if (bytes.size() < old && ftruncate(fd, off_t(bytes.size())) != 0)
        return false;
    return fsync(fd) == 0;
}

// The copy a save writes before it takes the file's place: nameless while it is written, so that
// a kill leaves nothing, and given the fixed pending name only for the moment of the rename. Where
// the file system makes no nameless files, it has the pending name from the start.
struct FileCopy {
    Descriptor Fd;
    bool Named = false;
};

class Save {
public:
    Save(int dir, std::string base) : FDir(dir), FBase(std::move(base)) {
        FPending = FBase + PendingCopySuffix;
        // A copy left by a killed save goes, if it is this user's to take away.
        unlinkat(FDir, FPending.c_str(), 0);
    }

    bool Run(std::string_view bytes) {
        struct stat st;
        if (fstatat(FDir, FBase.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISLNK(st.st_mode))
            return false; // not even opened: a device could act on being opened
        Descriptor file(OpenPastLease([&] {
            return openat(FDir, FBase.c_str(),
                          O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        }));
        if (file) {
            if (fstat(file.Get(), &st) != 0 || !Writable(st))
                return false;
            return Replace(file.Get(), st, bytes) || WriteInPlace(file.Get(), bytes);
        }
        if (errno == ELOOP) {
            // A symbolic link: the kernel follows it, as it would for any program opening the
            // name, and the file it leads to is written where it is. What it leads to that is no
            // plain file is not opened either; a link to nowhere gets its file made.
            if (fstatat(FDir, FBase.c_str(), &st, 0) == 0 && !S_ISREG(st.st_mode))
                return false;
            Descriptor target(OpenPastLease([&] {
                return openat(FDir, FBase.c_str(),
                              O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
            }));
            return target && WriteInPlace(target.Get(), bytes);
        }
        if (errno == ENOENT)
            return Create(bytes);
        return false;
    }

private:
    // Writes a copy that is the same file to its user and renames it over the file; false, with
    // nothing left behind and the file untouched, where that cannot be done.
    bool Replace(int file, const struct stat& st, std::string_view bytes) {
        if (st.st_nlink != 1 || IsMountPoint(st))
            return false;
        FileCopy copy = MakeCopy(0600); // private until it has the file's owner and mode
        if (!copy.Fd)
            return false;
        if (!WriteAllAt(copy.Fd.Get(), bytes, 0) || !CarryFileIdentity(file, copy.Fd.Get()) ||
            fsync(copy.Fd.Get()) != 0)
            return Discard(copy);
        // The name must still be the file that was checked.
        struct stat now;
        if (fstatat(FDir, FBase.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_dev != st.st_dev || now.st_ino != st.st_ino)
            return Discard(copy);
        if (!copy.Named) {
            if (!Link(copy.Fd.Get(), FPending))
                return false;
            copy.Named = true;
        }
        if (renameat(FDir, FPending.c_str(), FDir, FBase.c_str()) != 0)
            return Discard(copy);
        SyncDirectory();
        return true;
    }

    // A new file: written whole before it gets its name, with the mode the umask (or the
    // directory's default access list) gives.
    bool Create(std::string_view bytes, bool nameless = true) {
        FileCopy copy = MakeCopy(0666, nameless);
        if (!copy.Fd)
            return false;
        if (!WriteAllAt(copy.Fd.Get(), bytes, 0) || fsync(copy.Fd.Get()) != 0)
            return Discard(copy);
        if (!copy.Named) {
            if (Link(copy.Fd.Get(), FBase)) {
                SyncDirectory();
                return true;
            }
            // Without a way to name a nameless file, a named copy does; if the name appeared
            // meanwhile, it is left to whoever made it.
            return errno != EEXIST && Create(bytes, false);
        }
        int renamed = renameat2(FDir, FPending.c_str(), FDir, FBase.c_str(), RENAME_NOREPLACE);
        if (renamed != 0 && errno == EINVAL) // a file system that cannot promise that
            renamed = renameat(FDir, FPending.c_str(), FDir, FBase.c_str());
        if (renamed != 0)
            return Discard(copy);
        SyncDirectory();
        return true;
    }

    FileCopy MakeCopy(mode_t mode, bool nameless = true) {
        FileCopy copy;
        int fd = nameless ? openat(FDir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
        if (fd < 0 && (!nameless || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            fd = openat(FDir, FPending.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            copy.Named = fd >= 0;
        }
        copy.Fd = Descriptor(fd);
        return copy;
    }

    bool Discard(FileCopy& copy) {
        if (copy.Named)
            unlinkat(FDir, FPending.c_str(), 0);
        copy.Named = false;
        return false;
    }

    // Gives the nameless copy a name. Without the right to link by descriptor, through the
    // process's own descriptor folder.
    bool Link(int fd, const std::string& name) {
        if (linkat(fd, "", FDir, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno == EEXIST)
            return false;
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        return linkat(AT_FDCWD, self.c_str(), FDir, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    // A file mounted over its name (a bind mount) cannot be renamed over; one on another file
    // system than its directory is mounted there too.
    bool IsMountPoint(const struct stat& st) {
        struct stat dir;
        if (fstat(FDir, &dir) != 0 || dir.st_dev != st.st_dev)
            return true;
        struct statx fileMount, dirMount;
        if (statx(FDir, FBase.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &fileMount) != 0 ||
            statx(FDir, "", AT_EMPTY_PATH, STATX_MNT_ID, &dirMount) != 0)
            return false; // the rename itself then refuses a mount point
        return (fileMount.stx_mask & dirMount.stx_mask & STATX_MNT_ID) &&
               fileMount.stx_mnt_id != dirMount.stx_mnt_id;
    }

    // The new name survives a power cut only once the directory is on disk too.
    void SyncDirectory() {
        Descriptor dir(openat(FDir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir)
            fsync(dir.Get());
    }

    int FDir;
    std::string FBase;
    std::string FPending;
};

class PosixFileServices : public FileServices {
public:
    std::optional<std::string> ReadStart(const std::string& name, std::size_t maxBytes) override {
        // What is no plain file is not even opened, as for saving: opening a FIFO would release
        // a writer waiting on it, a device could act on being opened. Non-blocking and never a
        // controlling terminal, should the name change to such a thing in between.
        struct stat st;
        if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        Descriptor fd(OpenPastLease(
            [&] { return open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
        if (!fd)
            return std::nullopt;
        if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        std::string out(maxBytes, '\0');
        std::size_t got = 0;
        while (got < maxBytes) {
            ssize_t n = read(fd.Get(), out.data() + got, maxBytes - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        out.resize(got);
        return out;
    }

    bool Replace(const std::string& name, std::string_view bytes) override {
        std::size_t slash = name.rfind('/');
        std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : name.substr(0, slash);
        std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        if (base.empty() || base == "." || base == "..")
            return false;
        // The directory is held open, so that the file, its copy and the rename stay in one place
        // even if the path changes meanwhile.
        Descriptor directory(open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!directory)
            return false;
        return Save(directory.Get(), base).Run(bytes);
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
