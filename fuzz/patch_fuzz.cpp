// Patches both ways: the patches the editor makes, and patches from outside.
//   Made (modes 0 and 1, BPS and IPS): an original image from the input, and a target made of it by the edits
//   that follow (runs of one value, inserted bytes, cut ranges, repeated ranges, as edits of an image give). The
//   patch must be made, carry its format's magic, and turn the original into the target exactly; a BPS patch
//   must also refuse an original with one byte changed, as made for another image.
//   From outside (modes 2 and 3): the rest of the input as the body of a BPS patch (behind a header of real sizes
//   and with its checksums set, so that the commands are read), or an IPS patch of the records it describes,
//   over a small original. Nothing may crash, a failure names its reason, and an IPS patch makes exactly the
//   image its records describe, or is refused when damaged.
//   Input: mode, then for made patches a 2-byte original length, the original, and edits of 5 bytes (kind,
//   2-byte offset, length, value); for BPS from outside a 2-byte target length and the body, for IPS the records
//   (kind, 2-byte offset, length, then the record's bytes).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "patch/patch_format.h"
#include "patched_image.h"

using namespace tolvane;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr size_t MaxImage = 1024;

std::vector<uint8_t> bytesOf(InputReader& input, size_t count) {
  std::vector<uint8_t> bytes;
  while (bytes.size() < count && !input.done()) bytes.push_back(input.byte());
  return bytes;
}

// The target: the original with the input's edits applied in turn, kept within MaxImage.
std::vector<uint8_t> editedCopy(const std::vector<uint8_t>& original, InputReader& input) {
  std::vector<uint8_t> target = original;
  while (!input.done()) {
    uint8_t kind = input.byte();
    size_t at = input.number(2), length = input.byte() + 1u;
    uint8_t value = input.byte();
    at = target.empty() ? 0 : at % (target.size() + 1);
    size_t available = target.size() - at;
    switch (kind % 4) {
      case 0: std::fill_n(target.begin() + long(at), std::min(length, available), value); break;
      case 1:
        if (target.size() + length <= MaxImage) target.insert(target.begin() + long(at), length, uint8_t(value ^ at));
        break;
      case 2: target.erase(target.begin() + long(at), target.begin() + long(at + std::min(length, available))); break;
      default: {
        size_t count = std::min(length, available);
        if (target.size() + count > MaxImage) break;
        std::vector<uint8_t> copy(target.begin() + long(at), target.begin() + long(at + count));
        target.insert(target.begin() + long(value % (target.size() + 1)), copy.begin(), copy.end());
      }
    }
  }
  return target;
}

void checkMade(PatchFormat format, InputReader& input) {
  std::vector<uint8_t> original = bytesOf(input, input.number(2) % MaxImage);
  std::vector<uint8_t> target = editedCopy(original, input);
  PatchResult made = createPatch(format, original, target);
  require(made.bytes.has_value() && made.error.empty());
  require(patchFormatOf(*made.bytes) == format);
  PatchResult applied = applyPatch(original, *made.bytes);
  require(applied.bytes && *applied.bytes == target);
  if (format == PatchFormat::Bps && !original.empty()) {
    std::vector<uint8_t> other = original;
    other[other.size() / 2] ^= 0x01;
    PatchResult refused = applyPatch(other, *made.bytes);
    require(!refused.bytes && refused.error == WrongSourceError);
  }
}

void appendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

uint32_t crc32Of(const std::vector<uint8_t>& bytes) { return uint32_t(crc32_z(0, bytes.data(), bytes.size())); }

// An IPS patch as records from the input, each one of: a record of bytes, a run record, a record cut short, the
// end marker followed by nothing, by a length to cut to, or by stray bytes; and the image it must make of the
// original (nothing for a damaged patch). Offsets stay below 64 KiB, so that a patch grows the image by little
// and each input stays cheap: the framing is where a reader goes wrong.
struct IpsCase {
  std::vector<uint8_t> patch;
  std::optional<std::vector<uint8_t>> expected;
};

IpsCase ipsCaseFrom(InputReader& input, const std::vector<uint8_t>& original) {
  IpsCase c{std::vector<uint8_t>(IpsMagic.begin(), IpsMagic.end()), std::nullopt};
  std::vector<uint8_t> image = original;
  auto bigEndian = [&c](uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) c.patch.push_back(uint8_t(value >> shift));
  };
  auto write = [&image](uint32_t offset, uint32_t count, auto byteAt) {
    if (offset + count > image.size()) image.resize(offset + count);
    for (uint32_t i = 0; i < count; ++i) image[offset + i] = byteAt(i);
  };
  constexpr uint32_t EndMarker = 0x454F46;
  while (!input.done()) {
    uint8_t kind = input.byte();
    uint32_t offset = input.number(2), length = input.byte();
    switch (kind % 6) {
      case 0: {  // bytes (at least one: a length of 0 introduces a run)
        length += 1;
        bigEndian(offset, 3), bigEndian(length, 2);
        std::vector<uint8_t> bytes = bytesOf(input, length);
        bytes.resize(length);  // what the input did not have reads as zeros
        c.patch.insert(c.patch.end(), bytes.begin(), bytes.end());
        write(offset, length, [&](uint32_t i) { return bytes[i]; });
        break;
      }
      case 1: {  // a run of one value
        uint32_t count = length << 4 | (kind >> 4);
        uint8_t value = input.byte();
        bigEndian(offset, 3), bigEndian(0, 2), bigEndian(count, 2), c.patch.push_back(value);
        write(offset, count, [&](uint32_t) { return value; });
        break;
      }
      case 2:  // cut short inside its header or its data
        bigEndian(offset, 3), bigEndian(length + 1, 2);
        c.patch.resize(c.patch.size() - (kind >> 3) % 6);
        return c;
      case 3:  // the end marker
        bigEndian(EndMarker, 3);
        c.expected = image;
        return c;
      case 4: {  // the end marker and the length to cut to
        uint32_t cut = offset << 4 | length;
        bigEndian(EndMarker, 3), bigEndian(cut, 3);
        if (cut < image.size()) image.resize(cut);
        c.expected = image;
        return c;
      }
      default: {  // the end marker and stray bytes after it: damaged unless there are none
        bigEndian(EndMarker, 3);
        uint32_t stray = length % 8 == 3 ? 4 : length % 8;
        for (uint32_t i = 0; i < stray; ++i) c.patch.push_back(input.byte());
        if (stray == 0) c.expected = image;
        return c;
      }
    }
  }
  return c;  // no end marker
}

// The original that patches from outside are applied to.
const std::vector<uint8_t>& smallOriginal() {
  static const std::vector<uint8_t> original = [] {
    std::vector<uint8_t> bytes(512);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + (i >> 4));
    return bytes;
  }();
  return original;
}

void checkBpsFromOutside(InputReader& input) {
  const std::vector<uint8_t>& original = smallOriginal();
  size_t targetSize = input.number(2);
  std::span<const uint8_t> body = input.rest();
  std::vector<uint8_t> patch(BpsMagic.begin(), BpsMagic.end());
  appendBpsNumber(patch, original.size());
  appendBpsNumber(patch, targetSize);
  appendBpsNumber(patch, 0);
  patch.insert(patch.end(), body.begin(), body.end());
  appendWord(patch, crc32Of(original));
  appendWord(patch, 0);  // the target's checksum: whatever the commands make is refused at the very end
  appendWord(patch, crc32Of(patch));
  PatchResult result = applyPatch(original, patch);
  require(result.bytes.has_value() == result.error.empty());
}

void checkIpsFromOutside(InputReader& input) {
  IpsCase c = ipsCaseFrom(input, smallOriginal());
  PatchResult result = applyPatch(smallOriginal(), c.patch);
  require(result.bytes.has_value() == result.error.empty());
  require(result.bytes == c.expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader input({data, size});
  switch (input.byte() % 4) {
    case 0: checkMade(PatchFormat::Bps, input); break;
    case 1: checkMade(PatchFormat::Ips, input); break;
    case 2: checkBpsFromOutside(input); break;
    default: checkIpsFromOutside(input); break;
  }
  return 0;
}
