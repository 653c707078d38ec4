#include "platform/win/Windows.h"
#include "platform/win/kernel/System.h"

#include <cstring>
#include <string>

std::int64_t GetFreeSpace(UINT) {
    // One reading for the message being dispatched: the figures that one handler shows agree,
    // and /proc/meminfo, which the kernel makes afresh at every read, is read once a tick.
    // Outside of any message every call reads.
    win::KernelState* k = win::KernelIfRunning();
    if (!k || !k->Dispatching)
        return win::Machine().FreeMemoryBytes();
    if (k->FreeSpaceMessage != k->Dispatching) {
        k->FreeSpace = win::Machine().FreeMemoryBytes();
        k->FreeSpaceMessage = k->Dispatching;
    }
    return k->FreeSpace;
}

DWORD GetWinFlags() {
    // The program runs in protected mode on a 32-bit processor, which is what the enhanced mode
    // of the platform needed; the host class is at least a 486, and never a 286, so that the
    // processor identification goes on to probe the real processor.
#if defined(__i386__) || defined(__x86_64__)
    return WF_PMODE | WF_ENHANCED | WF_CPU486;
#else
    // Not an x86: no processor class of that family to claim.
    return WF_PMODE | WF_ENHANCED;
#endif
}

namespace {

// The platform's buffer rule: the whole path and a zero when it fits, the length as result;
// otherwise nothing but an empty string, and the size needed (zero included) as result.
UINT CopyDirectory(const std::string& path, LPSTR buf, UINT size) {
    std::size_t length = path.size();
    if (length == 0) {
        if (buf && size > 0)
            buf[0] = '\0';
        return 0;
    }
    if (!buf || size == 0 || length + 1 > size) {
        if (buf && size > 0)
            buf[0] = '\0';
        return UINT(length + 1);
    }
    std::memcpy(buf, path.data(), length);
    buf[length] = '\0';
    return UINT(length);
}

} // namespace

UINT GetWindowsDirectory(LPSTR buf, UINT size) {
    return CopyDirectory(win::Machine().WindowsDirectory(), buf, size);
}

UINT GetSystemDirectory(LPSTR buf, UINT size) {
    return CopyDirectory(win::Machine().SystemDirectory(), buf, size);
}

DWORD GetTickCount() {
    return DWORD(win::Backend().Now());
}
