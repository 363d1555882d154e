/*
 * Copies the image to a ".partial" file, reads both files again to compare them, and renames the
 * copy over the previous backup. The rename comes only after the comparison has succeeded, so a
 * failed copy touches nothing but the partial file. Callers get a message on failure and an empty
 * optional on success.
 */
#include "rom/image_backup.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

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
    // release() gives up ownership first, so the file is not closed twice, and closing by hand
    // lets an error at close count as a failed copy.
    if (std::fclose(out.release()) != 0) return false;
  }
  File a(std::fopen(source.c_str(), "rb"));
  File b(std::fopen(target.c_str(), "rb"));
  if (!a || !b) return false;
  std::array<char, 1 << 16> left, right;
  for (;;) {
    size_t gotA = std::fread(left.data(), 1, left.size(), a.get());
    size_t gotB = std::fread(right.data(), 1, right.size(), b.get());
    // Differing counts catch a copy that is shorter or longer. Two zero counts mean that both
    // files ended or failed, which ferror tells apart.
    if (gotA != gotB || !std::equal(left.begin(), left.begin() + gotA, right.begin())) return false;
    if (gotA == 0) return !std::ferror(a.get()) && !std::ferror(b.get());
  }
}

}  // namespace

std::string backupPathFor(const std::string& imagePath) { return imagePath + ".bak"; }

std::optional<std::string> backupImage(const std::string& imagePath) {
  std::string backup = backupPathFor(imagePath);
  std::string partial = backup + ".partial";
  if (!copyAndCheck(imagePath, partial)) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return "The image could not be copied to " + backup + " (read-only folder or disk full?)";
  }
  std::error_code error;
  std::filesystem::rename(partial, backup, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return "The backup " + backup + " could not be put in place";
  }
  return std::nullopt;
}
