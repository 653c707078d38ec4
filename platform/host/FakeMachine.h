#pragma once
// A machine whose readings a test or the scenario runner sets.
#include "platform/host/Machine.h"

#include <cstdint>
#include <string>
#include <utility>

namespace host {

class FakeMachine : public Machine {
public:
    FakeMachine() = default;

    std::int64_t FreeMemoryBytes() override;
    std::string WindowsDirectory() override { return FWindowsDirectory; }
    std::string SystemDirectory() override { return FSystemDirectory; }

    void SetFreeMemoryBytes(std::int64_t bytes) { FFreeBytes = bytes; }
    void SetWindowsDirectory(std::string dir) { FWindowsDirectory = std::move(dir); }
    void SetSystemDirectory(std::string dir) { FSystemDirectory = std::move(dir); }
    // How often FreeMemoryBytes was read, so a test can tell two readings from one.
    int FreeMemoryReads() const { return FReads; }

private:
    std::int64_t FFreeBytes = 16LL * 1024 * 1024;
    std::string FWindowsDirectory = "/usr";
    std::string FSystemDirectory = "/usr/lib";
    int FReads = 0;
};

} // namespace host
