#pragma once
// A real full disk for tests: a small tmpfs mounted on a new folder (the tests run as root, here and in CI), which
// fill() then fills to its last block, so that a write needing new space fails with ENOSPC as on a full disk.
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvane {

class FullDisk {
public:
  explicit FullDisk(std::filesystem::path folder, size_t bytes = 8 << 20) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // False where mounting is not permitted (not root, or no such right in a container): the test is skipped.
  bool mounted() const { return mounted_; }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  // Takes every block left, in a file of its own.
  void fill() const {
    std::FILE* filler = std::fopen(file("filler").c_str(), "wb");
    std::vector<char> block(4096, 0);
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    // A part-block may still fit: fill it byte by byte.
    while (filler && std::fputc(0, filler) != EOF && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
  }

private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace tolvane
