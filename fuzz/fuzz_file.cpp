#include "fuzz_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tolvane {

std::string writeFuzzFile(const char* name, const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto path = base / ("tolvane-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  // Gone with the process (a long run in fork mode starts hundreds of them); a run that found a fault leaves
  // its files for a look. Registered after the folder's name was made, so it runs before the name is destroyed.
  static const bool removedAtExit = (std::atexit([] {
                                       std::error_code ignored;
                                       std::filesystem::remove_all(folder, ignored);
                                     }),
                                     true);
  (void)removedAtExit;
  std::string path = (folder / name).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

}  // namespace tolvane
