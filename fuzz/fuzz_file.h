#pragma once
// The editor reaches the image and the settings file by path, so each fuzz input is written to a file first.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvane {

// Writes the input to a file of a private temporary folder (in memory where the system has /dev/shm) and
// returns its path; the same path is reused for every input of the run, and the folder is removed at exit.
std::string writeFuzzFile(const char* name, const uint8_t* data, size_t size);

}  // namespace tolvane
