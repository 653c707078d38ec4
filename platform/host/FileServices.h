#pragma once
// The system's file services as the program uses them: read the start of a file, and replace a
// file's content. Tests and the scenario runner can put a fake in their place.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class FileServices {
public:
    virtual ~FileServices() = default;

    // Opens the file for reading and returns at most maxBytes from its start; nothing when it
    // cannot be opened (missing, no access, a directory, or no regular file such as a FIFO, which
    // could block the program for ever).
    virtual std::optional<std::string> ReadStart(const std::string& name, std::size_t maxBytes) = 0;

    // Replaces the file's content. The bytes go to a temporary file beside it, which is then
    // renamed over it, so that a full disk or a crash leaves either the old or the new content,
    // never a short file. A file that cannot be opened for writing keeps its content and the
    // result is false: write-protected (a file without any write permission bit counts as
    // write-protected also for root, as the platform's read-only attribute did), a directory, no
    // regular file, or a bad path. A symbolic link is followed: the file it names is replaced.
    virtual bool Replace(const std::string& name, std::string_view bytes) = 0;
};

std::unique_ptr<FileServices> CreatePosixFileServices();

// The services the program uses; the POSIX ones unless replaced.
FileServices& CurrentFileServices();
void SetFileServices(std::unique_ptr<FileServices> services);

} // namespace host
