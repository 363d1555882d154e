#pragma once
// Fuzz inputs as small patch lists over the demo image, so that every input starts from an image whose pointers
// lead somewhere and the fuzzer spends its time on the damage: each patch is a 3-byte little-endian file offset,
// a count byte n and n bytes (cut at the end of the input and of the image).
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "rom/image_file.h"

namespace tolvane {

// The demo image, made once per process.
const std::vector<uint8_t>& demoBase();

// Reads the next byte of an input, 0 past its end.
class InputReader {
public:
  explicit InputReader(std::span<const uint8_t> input) : input_(input) {}
  uint8_t byte() { return at_ < input_.size() ? input_[at_++] : 0; }
  uint32_t number(int bytes);
  bool done() const { return at_ >= input_.size(); }
  std::span<const uint8_t> rest() const { return input_.subspan(at_); }
  void skip(size_t count) { at_ += count < input_.size() - at_ ? count : input_.size() - at_; }

private:
  std::span<const uint8_t> input_;
  size_t at_ = 0;
};

// The demo image with up to maxPatches patches from the input applied to a copy made once; the destructor puts
// the demo's bytes back, so each input costs only its own patches.
class PatchedImage {
public:
  PatchedImage(InputReader& input, int maxPatches);
  ~PatchedImage();
  PatchedImage(const PatchedImage&) = delete;
  PatchedImage& operator=(const PatchedImage&) = delete;
  std::span<const uint8_t> bytes() const { return bytes_; }
  // The places the patches changed: offset and length.
  std::vector<std::pair<uint32_t, size_t>> ranges() const;

private:
  std::vector<uint8_t>& bytes_;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> saved_;
};

// Reads of the image as the file gives them, where a read that the core must never ask for stops the run: one
// that starts in the 512-byte header or past the last offset a stored pointer can address.
class CheckedImage final : public ImageSource {
public:
  explicit CheckedImage(std::span<const uint8_t> bytes) : memory_(bytes) {}
  uint64_t length() const override { return memory_.length(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

private:
  MemoryImage memory_;
};

}  // namespace tolvane
