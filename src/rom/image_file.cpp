#include "rom/image_file.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/file.h>
#include <unistd.h>
#define TOLVANE_HAS_FLOCK 1
#endif

namespace tolvane {

std::optional<ImageFile> ImageFile::open(const std::string& path, ImageAccess access) {
  if (path.empty()) return std::nullopt;
  bool writable = access == ImageAccess::ReadWrite;
  std::FILE* file = std::fopen(path.c_str(), writable ? "rb+" : "rb");
  if (!file) return std::nullopt;
#ifdef TOLVANE_HAS_FLOCK
  if (flock(fileno(file), (writable ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    std::fclose(file);
    return std::nullopt;
  }
#endif
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return std::nullopt;
  }
  long end = std::ftell(file);
  if (end < 0) {
    std::fclose(file);
    return std::nullopt;
  }
  return ImageFile(file, static_cast<uint64_t>(end), writable);
}

ImageFile::ImageFile(ImageFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), length_(other.length_), writable_(other.writable_),
      failed_(other.failed_) {}

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
  if (this != &other) {
    close();
    file_ = std::exchange(other.file_, nullptr);
    length_ = other.length_;
    writable_ = other.writable_;
    failed_ = other.failed_;
  }
  return *this;
}

ImageFile::~ImageFile() { close(); }

size_t ImageFile::read(uint64_t offset, std::span<uint8_t> out) {
  if (!file_ || offset >= length_ || out.empty()) return 0;
  uint64_t available = length_ - offset;
  size_t wanted = out.size() < available ? out.size() : static_cast<size_t>(available);
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  return std::fread(out.data(), 1, wanted, file_);
}

bool ImageFile::write(uint64_t offset, std::span<const uint8_t> data) {
  if (!file_ || !writable_ || offset < ImageHeaderSize || offset > length_ || data.size() > length_ - offset) return false;
  if (data.empty()) return true;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), file_) == data.size() && std::fflush(file_) == 0;
  if (!ok) failed_ = true;
  return ok;
}

bool ImageFile::append(std::span<const uint8_t> data) {
  if (!file_ || !writable_) return false;
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  size_t written = std::fwrite(data.data(), 1, data.size(), file_);
  bool ok = written == data.size() && std::fflush(file_) == 0;
  long end = std::ftell(file_);
  if (end >= 0) length_ = static_cast<uint64_t>(end);
  if (!ok) failed_ = true;
  return ok;
}

bool ImageFile::truncate(uint64_t length) {
  if (!file_ || !writable_ || std::fflush(file_) != 0) return false;
#ifdef TOLVANE_HAS_FLOCK
  if (ftruncate(fileno(file_), static_cast<off_t>(length)) != 0) return false;
#else
  return false;
#endif
  length_ = length;
  return true;
}

bool ImageFile::close() {
  if (!file_) return !failed_;
  bool ok = std::fflush(file_) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok && !failed_;
}

size_t readImage(const std::string& path, uint64_t offset, std::span<uint8_t> out) {
  auto image = ImageFile::open(path, ImageAccess::ReadOnly);
  return image ? image->read(offset, out) : 0;
}

bool writeImage(const std::string& path, uint64_t offset, std::span<const uint8_t> data) {
  auto image = ImageFile::open(path);
  if (!image) return false;
  bool written = image->write(offset, data);
  return image->close() && written;
}

std::optional<uint64_t> imageLength(const std::string& path) {
  auto image = ImageFile::open(path, ImageAccess::ReadOnly);
  if (!image) return std::nullopt;
  return image->length();
}


namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Copies source to target and reads the copy back against the source; false on any difference or error.
bool copyAndCheck(const std::string& source, const std::string& target) {
  {
    File in(std::fopen(source.c_str(), "rb"));
    File out(std::fopen(target.c_str(), "wb"));
    if (!in || !out) return false;
    std::array<char, 1 << 16> buffer;
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
      if (std::fwrite(buffer.data(), 1, got, out.get()) != got) return false;
    if (std::ferror(in.get()) || std::fflush(out.get()) != 0) return false;
    if (std::fclose(out.release()) != 0) return false;
  }
  File a(std::fopen(source.c_str(), "rb"));
  File b(std::fopen(target.c_str(), "rb"));
  if (!a || !b) return false;
  std::array<char, 1 << 16> left, right;
  for (;;) {
    size_t gotA = std::fread(left.data(), 1, left.size(), a.get());
    size_t gotB = std::fread(right.data(), 1, right.size(), b.get());
    if (gotA != gotB || !std::equal(left.begin(), left.begin() + gotA, right.begin())) return false;
    if (gotA == 0) return !std::ferror(a.get()) && !std::ferror(b.get());
  }
}

}  // namespace

std::string backupPathFor(const std::string& imagePath) { return imagePath + ".bak"; }

BackupStatus backupImage(const std::string& imagePath) {
  std::string backup = backupPathFor(imagePath);
  std::string partial = backup + ".partial";
  if (!copyAndCheck(imagePath, partial)) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return BackupStatus::CopyFailed;
  }
  std::error_code error;
  std::filesystem::rename(partial, backup, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return BackupStatus::NotPutInPlace;
  }
  return BackupStatus::Done;
}

}  // namespace tolvane
