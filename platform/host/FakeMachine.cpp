/*
 * Counts each free-memory reading, then returns the preset byte figure unchanged.
 */
#include "platform/host/FakeMachine.h"

namespace host {

std::int64_t FakeMachine::FreeMemoryBytes() {
    ++FReads;
    return FFreeBytes;
}

} // namespace host
