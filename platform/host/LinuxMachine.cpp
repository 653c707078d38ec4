#include "platform/host/LinuxMachine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace host {
namespace {

constexpr std::int64_t MaxBytes = std::numeric_limits<std::int64_t>::max();
// /proc/meminfo is a few kilobytes; a file far larger than that is not a meminfo file.
constexpr std::size_t MaxMeminfoBytes = 1 << 20;
// Enough for the whole of it in one read.
constexpr std::size_t InitialReadBytes = 8192;

std::int64_t SaturatingMulAdd(std::int64_t a, std::int64_t b, std::int64_t factor) {
    std::int64_t sum = 0;
    std::int64_t product = 0;
    if (__builtin_add_overflow(a, b, &sum) || __builtin_mul_overflow(sum, factor, &product))
        return MaxBytes;
    return product;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The figure after "Key:" on one line: digits, then nothing or "kB". Saturates at MaxBytes.
std::optional<std::int64_t> ParseKilobytes(std::string_view rest) {
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i]))
        ++i;
    if (i == rest.size() || rest[i] < '0' || rest[i] > '9')
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, rest[i] - '0', &value))
            value = MaxBytes;
    }
    while (i < rest.size() && IsBlank(rest[i]))
        ++i;
    std::string_view unit = rest.substr(i);
    while (!unit.empty() && (IsBlank(unit.back()) || unit.back() == '\r'))
        unit.remove_suffix(1);
    if (!unit.empty() && unit != "kB")
        return std::nullopt;
    return value;
}

// The whole of an open file from its start into `buffer`, which only ever grows, or nothing when
// it cannot be read or is far too large. A read that returns less than asked for ends it: an
// ordinary file has nothing more then, and a proc file would be made anew for every further read.
// The text is read where it is parsed: copying it out of a stack buffer touched as many cache
// lines again at every sampling tick.
std::optional<std::string_view> ReadFromStart(int fd, std::vector<char>& buffer) {
    std::size_t have = 0;
    for (;;) {
        if (buffer.size() - have < InitialReadBytes / 2)
            buffer.resize(std::max(InitialReadBytes, 2 * buffer.size()));
        const std::size_t room = buffer.size() - have;
        ssize_t n = pread(fd, buffer.data() + have, room, off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        have += std::size_t(n);
        if (have > MaxMeminfoBytes)
            return std::nullopt;
        if (std::size_t(n) < room)
            return std::string_view(buffer.data(), have);
    }
}

bool IsProcFile(int fd) {
    struct statfs fs {};
    return fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RealPath(const char* path) {
    char* real = realpath(path, nullptr);
    if (real == nullptr)
        return {};
    std::string out(real);
    std::free(real);
    return out;
}

std::string ProgramDirectory() {
    return DirectoryOf(RealPath("/proc/self/exe"));
}

// The figure after "key:" on the first line that starts so, up to the end of the line; nullopt
// when no line does. Searches for the key itself rather than walking every line: this runs twice
// a tick over some fifty lines, and walking them was a fifth of the tick's work.
std::optional<std::string_view> MeminfoField(std::string_view text, std::string_view key) {
    for (std::size_t at = text.find(key); at != std::string_view::npos;
         at = text.find(key, at + 1)) {
        std::size_t after = at + key.size();
        if ((at == 0 || text[at - 1] == '\n') && after < text.size() && text[after] == ':') {
            std::size_t end = text.find('\n', after);
            return text.substr(after + 1, end == std::string_view::npos ? end : end - after - 1);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> ParseMeminfoFreeBytes(std::string_view text) {
    // The kernel writes each key once; a repeated key keeps its first figure.
    std::optional<std::string_view> availableField = MeminfoField(text, "MemAvailable");
    if (!availableField)
        return std::nullopt;
    std::optional<std::int64_t> available = ParseKilobytes(*availableField);
    if (!available)
        return std::nullopt;
    std::int64_t swapFree = 0;
    if (std::optional<std::string_view> swapField = MeminfoField(text, "SwapFree")) {
        std::optional<std::int64_t> swap = ParseKilobytes(*swapField);
        if (!swap)
            return std::nullopt;
        swapFree = *swap;
    }
    return SaturatingMulAdd(*available, swapFree, 1024);
}

std::int64_t SysinfoFreeBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    unsigned long long unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    unsigned long long sum = 0;
    unsigned long long bytes = 0;
    if (__builtin_add_overflow(static_cast<unsigned long long>(info.freeram),
                               static_cast<unsigned long long>(info.bufferram), &sum) ||
        __builtin_add_overflow(sum, static_cast<unsigned long long>(info.freeswap), &sum) ||
        __builtin_mul_overflow(sum, unit, &bytes) ||
        bytes > static_cast<unsigned long long>(MaxBytes))
        return MaxBytes;
    return static_cast<std::int64_t>(bytes);
}

LinuxMachine::LinuxMachine(std::string meminfoPath, FreeBytesReader fallback)
    : FMeminfoPath(std::move(meminfoPath)), FFallback(std::move(fallback)) {}

LinuxMachine::~LinuxMachine() {
    if (FKeptFd >= 0)
        close(FKeptFd);
}

// /proc/meminfo is made afresh at every read from its start, so it is read through one descriptor
// kept open: opening and closing it cost more than the reading itself, twice every sampling tick.
// Any other file is opened for each reading, so that a file replaced or removed meanwhile is seen.
std::optional<std::string_view> LinuxMachine::ReadMeminfo() {
    if (FKeptFd >= 0) {
        if (std::optional<std::string_view> text = ReadFromStart(FKeptFd, FText))
            return text;
        close(FKeptFd);
        FKeptFd = -1;
    }
    int fd = open(FMeminfoPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string_view> text = ReadFromStart(fd, FText);
    if (text && IsProcFile(fd))
        FKeptFd = fd;
    else
        close(fd);
    return text;
}

std::int64_t LinuxMachine::FreeMemoryBytes() {
    if (std::optional<std::string_view> text = ReadMeminfo()) {
        if (std::optional<std::int64_t> bytes = ParseMeminfoFreeBytes(*text))
            return *bytes;
    }
    std::int64_t bytes = FFallback ? FFallback() : 0;
    return bytes < 0 ? 0 : bytes;
}

// Linux has no single Windows folder; the root of the installed system's programs comes closest.
std::string LinuxMachine::WindowsDirectory() {
    return "/usr";
}

// The system's shared libraries live where the C library that this process loaded lives.
std::string LinuxMachine::SystemDirectory() {
    // Looked up by name so that the address is the C library's own, never a stub in the program.
    void* probe = dlsym(RTLD_DEFAULT, "getpid");
    std::string dir = LoadedObjectDirectory(probe);
    // A statically linked program holds its own C library; its folder is no system folder.
    if (dir.empty() || dir == ProgramDirectory())
        return "/usr/lib";
    return dir;
}

std::string LoadedObjectDirectory(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
        return {};
    // The main program may be named without a path; /proc knows where it is.
    std::string path = RealPath(info.dli_fname);
    if (path.empty() && std::string_view(info.dli_fname).find('/') == std::string_view::npos)
        path = RealPath("/proc/self/exe");
    return path.empty() ? std::string{} : DirectoryOf(path);
}

std::unique_ptr<Machine> CreateLinuxMachine(std::string meminfoPath) {
    return std::make_unique<LinuxMachine>(std::move(meminfoPath));
}

} // namespace host
