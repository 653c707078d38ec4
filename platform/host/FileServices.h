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
    // cannot be opened (missing, no access) or is no regular file (a directory, a FIFO, a
    // device), which is then not opened at all.
    virtual std::optional<std::string> ReadStart(const std::string& name, std::size_t maxBytes) = 0;

    // Replaces the file's content; the result says whether the new content is there.
    //
    // The file stays the same file to its user: owner, group, mode, access control list,
    // extended attributes and every other name of it are kept, and a new file gets the mode the
    // umask gives. Where a copy with all of that can be renamed over the file, the bytes go to a
    // copy first, so that a crash or a full disk leaves the whole old or the whole new content.
    // Otherwise the file is written where it is: a file of another owner, with other names, a
    // mount point, in a directory this user may not write, on a disk without room for a copy, or
    // reached through a symbolic link. A link is never resolved here: the kernel opens the name
    // itself, so each protection it gives opening a link holds for saving too, and a dangling
    // link gets its file made where it points.
    //
    // A file that cannot be opened for writing keeps its content and the result is false:
    // write-protected (a file without any write permission bit counts as write-protected also
    // for root, as the platform's read-only attribute did), a directory, no regular file, or a
    // bad path. No temporary file outlives a save; one left by a killed save has a fixed name
    // (the file's name and ".new") that the next save takes away.
    virtual bool Replace(const std::string& name, std::string_view bytes) = 0;
};

// The suffix of the copy a replacing save writes before it renames it over the file.
inline constexpr const char* PendingCopySuffix = ".new";

std::unique_ptr<FileServices> CreatePosixFileServices();

// The services the program uses; the POSIX ones unless replaced.
FileServices& CurrentFileServices();
void SetFileServices(std::unique_ptr<FileServices> services);

} // namespace host
