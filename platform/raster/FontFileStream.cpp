#include "platform/raster/FontFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace raster {
namespace {

struct FileStream {
    FT_StreamRec Rec{};
    int Fd = -1;
    // The last block read: FreeType reads a face's tables and neighbouring glyphs in pieces of a
    // few bytes, some 300 of them for the main window's first paint.
    unsigned char Block[8192];
    unsigned long BlockStart = 0;
    unsigned long BlockSize = 0;
};

unsigned long ReadFully(int fd, unsigned char* buffer, unsigned long count, unsigned long offset) {
    unsigned long done = 0;
    while (done < count) {
        ssize_t n = pread(fd, buffer + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

// FreeType's read callback: `count` bytes from `offset`, or with a count of 0 a seek, which
// fails (non-zero) only past the end.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                     unsigned long count) {
    auto* file = static_cast<FileStream*>(stream->descriptor.pointer);
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    if (count > sizeof file->Block)
        return ReadFully(file->Fd, buffer, count, offset);
    if (offset < file->BlockStart || offset + count > file->BlockStart + file->BlockSize) {
        file->BlockStart = offset;
        file->BlockSize = ReadFully(file->Fd, file->Block, sizeof file->Block, offset);
    }
    unsigned long available = std::min(count, file->BlockStart + file->BlockSize - offset);
    std::memcpy(buffer, file->Block + (offset - file->BlockStart), available);
    return available;
}

// Called by FreeType when the face is done, and when opening it fails.
void Close(FT_Stream stream) {
    auto* file = static_cast<FileStream*>(stream->descriptor.pointer);
    close(file->Fd);
    delete file;
}

} // namespace

FT_Error OpenFaceFile(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    // Without blocking: opening a FIFO for reading would wait for a writer for ever. Only a
    // regular file is taken, and reading one never blocks anyway.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FT_Err_Cannot_Open_Resource;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* file = new (std::nothrow) FileStream;
    if (file == nullptr) {
        close(fd);
        return FT_Err_Out_Of_Memory;
    }
    file->Fd = fd;
    file->Rec.size = static_cast<unsigned long>(info.st_size);
    file->Rec.descriptor.pointer = file;
    file->Rec.read = ReadAt;
    file->Rec.close = Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file->Rec;
    // From here the face owns the stream: FreeType closes it, also when opening fails.
    return FT_Open_Face(library, &args, index, face);
}

} // namespace raster
