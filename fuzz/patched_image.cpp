/*
 * Lays an input's patches over one process-wide copy of the demo image, saving the bytes each
 * replaces, and restores them on destruction. Because that copy is shared, a PatchedImage must be
 * gone before the next input builds its own.
 */
#include "patched_image.h"

#include <algorithm>

#include "demo/demo_image.h"
#include "rom/image_file.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

std::vector<uint8_t>& patchable() {
  static std::vector<uint8_t> bytes = demoBase();
  return bytes;
}

}  // namespace

const std::vector<uint8_t>& demoBase() {
  static const std::vector<uint8_t> demo = makeDemoImage();
  return demo;
}

uint32_t InputReader::number(int bytes) {
  uint32_t value = 0;
  // Bytes 01 02 00 give 0x0201, or 513.
  for (int i = 0; i < bytes; ++i) value |= uint32_t(byte()) << (8 * i);
  return value;
}

PatchedImage::PatchedImage(InputReader& input, int maxPatches) : bytes_(patchable()) {
  for (int patch = 0; patch < maxPatches && !input.done(); ++patch) {
    uint32_t offset = input.number(3) % uint32_t(bytes_.size());
    // Braces evaluate left to right, so the count byte is consumed before the remaining input is
    // measured.
    size_t count = std::min<size_t>({input.byte(), input.rest().size(), bytes_.size() - offset});
    std::span<const uint8_t> replacement = input.rest().first(count);
    saved_.emplace_back(offset, std::vector<uint8_t>(bytes_.begin() + offset, bytes_.begin() + offset + count));
    std::copy(replacement.begin(), replacement.end(), bytes_.begin() + offset);
    input.skip(count);
  }
}

PatchedImage::~PatchedImage() {
  // Newest first: where patches overlap, the later one saved the earlier one's bytes, so the
  // demo's own must go back last.
  for (auto patch = saved_.rbegin(); patch != saved_.rend(); ++patch)
    std::copy(patch->second.begin(), patch->second.end(), bytes_.begin() + patch->first);
}

std::vector<std::pair<uint32_t, size_t>> PatchedImage::ranges() const {
  std::vector<std::pair<uint32_t, size_t>> places;
  for (const auto& [offset, old] : saved_) places.emplace_back(offset, old.size());
  return places;
}

size_t CheckedImage::read(uint64_t offset, std::span<uint8_t> out) {
  // A read starting exactly at EmptyRoomOffset still passes.
  if (offset < ImageHeaderSize || offset > EmptyRoomOffset) __builtin_trap();
  return memory_.read(offset, out);
}

}  // namespace tolvane
