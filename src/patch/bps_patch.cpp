/*
 * Writes and applies BPS patches held in byte vectors. Creation turns the commands from
 * findDeltaCommands into numbers, literal bytes and copy offsets, then appends three CRCs.
 * Application checks the patch's own CRC before it parses anything and the source's size and CRC
 * before it allocates the target, then replays the commands from front to back and checks the
 * result's CRC. Both directions keep the same three counters, the bytes written and the end of the
 * last copy of each kind, and must advance them identically, because copy offsets are stored
 * relative to them.
 */
#include "patch/patch_format.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <zlib.h>


namespace tolvane {

namespace {

// Three 4-byte CRC-32s end the patch: source at end, target at end + 4, the patch itself at end +
// 8.
constexpr size_t ChecksumsSize = 12;

// Zero is zlib's starting value and also the CRC of no bytes, so an empty image needs no special
// case.
uint32_t crc32Of(const uint8_t* bytes, size_t length) {
  return uint32_t(crc32_z(0, bytes, length));
}

void appendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// Does no bounds check: the caller must know that at + 3 lies inside bytes. Each byte is widened
// before its shift, so the top one cannot land in the sign bit of an int.
uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

// Reads the BPS numbers and bytes of a patch up to its checksums.
class PatchReader {
public:
  // Needs start <= end <= patch.size(), and keeps a reference, so the patch must outlive the
  // reader.
  PatchReader(const std::vector<uint8_t>& patch, size_t start, size_t end) : patch_(patch), pos_(start), end_(end) {}

  bool atEnd() const { return pos_ == end_; }

  // Inverse of appendBpsNumber. The high bit marks the last byte, and each further byte adds its
  // place value once more, so no number has two encodings: 0x00 0x80 gives 0 + 128 + 0 = 128.
  // Empty when the bytes run out before a last byte.
  std::optional<uint64_t> number() {
    uint64_t value = 0, shift = 1;
    while (pos_ < end_) {
      uint8_t byte = patch_[pos_++];
      value += (byte & 0x7F) * shift;
      if (byte & 0x80) return value;
      shift <<= 7;
      // Nothing a patch of an image needs is this large; stopping here keeps the sum from overflowing.
      if (shift > uint64_t(1) << 56) return std::nullopt;
      value += shift;
    }
    return std::nullopt;
  }

  // The next length bytes, or nothing when the patch ends first.
  const uint8_t* take(uint64_t length) {
    // Comparing with the remainder avoids the overflow that pos_ + length could have with a huge
    // length. A length of 0 still returns a non-null pointer, which is how empty metadata passes
    // the header check.
    if (length > end_ - pos_) return nullptr;
    const uint8_t* bytes = patch_.data() + pos_;
    pos_ += length;
    return bytes;
  }

private:
  const std::vector<uint8_t>& patch_;
  size_t pos_;
  size_t end_;
};

std::string tooLarge(uint64_t size) {
  return "an image of " + std::to_string(size) + " bytes is larger than the " +
         std::to_string(MaxPatchImageSize >> 20) + " MiB a patch may describe";
}

}  // namespace

void appendBpsNumber(std::vector<uint8_t>& out, uint64_t value) {
  for (;;) {
    uint8_t low = value & 0x7F;
    value >>= 7;
    if (value == 0) {
      out.push_back(low | 0x80);
      return;
    }
    out.push_back(low);
    // Longer encodings start where shorter ones stop, so one is taken off for each continuation:
    // 128 leaves 1 after the shift, becomes 0 here and ends as 0x00 0x80.
    --value;
  }
}

PatchResult createBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target) {
  for (size_t size : {source.size(), target.size()})
    if (size > MaxPatchImageSize) return patchFailure(tooLarge(size));
  std::vector<uint8_t> out(BpsMagic.begin(), BpsMagic.end());
  appendBpsNumber(out, source.size());
  appendBpsNumber(out, target.size());
  appendBpsNumber(out, 0);
  size_t written = 0, sourceRelative = 0, targetRelative = 0;
  for (const BpsCommand& command : findDeltaCommands(source, target)) {
    // The low two bits hold the action and the rest length - 1, so a length of 0 would wrap. A
    // SourceRead of 5 bytes is 4 << 2 | 0 = 16.
    appendBpsNumber(out, uint64_t(command.length - 1) << 2 | uint64_t(command.action));
    switch (command.action) {
      case BpsAction::SourceRead:
        break;
      case BpsAction::TargetRead:
        out.insert(out.end(), target.begin() + long(written), target.begin() + long(written + command.length));
        break;
      case BpsAction::SourceCopy:
        // With the last source copy ending at 100, a copy from 90 is stored as 10 << 1 | 1 = 21.
        appendBpsNumber(out, bpsOffsetCode(command.from, sourceRelative));
        sourceRelative = command.from + command.length;
        break;
      case BpsAction::TargetCopy:
        appendBpsNumber(out, bpsOffsetCode(command.from, targetRelative));
        targetRelative = command.from + command.length;
        break;
    }
    written += command.length;
  }
  appendWord(out, crc32Of(source.data(), source.size()));
  appendWord(out, crc32Of(target.data(), target.size()));
  // This CRC is computed before its own word is appended, so it covers the two CRCs above it but
  // not itself.
  appendWord(out, crc32Of(out.data(), out.size()));
  return {std::move(out), {}};
}

PatchResult applyBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& patch) {
  // The smallest patch has the magic, three one-byte numbers and the CRCs, 19 bytes. This check
  // must come first, since the subtractions below would wrap on a shorter one.
  if (patch.size() < BpsMagic.size() + 3 + ChecksumsSize || patchFormatOf(patch) != PatchFormat::Bps)
    return patchFailure("not a BPS patch");
  size_t end = patch.size() - ChecksumsSize;
  if (crc32Of(patch.data(), patch.size() - 4) != wordAt(patch, patch.size() - 4))
    return patchDamaged("its checksum does not match its contents");
  PatchReader reader(patch, BpsMagic.size(), end);
  std::optional<uint64_t> sourceSize = reader.number(), targetSize = reader.number(), metadataSize = reader.number();
  if (!sourceSize || !targetSize || !metadataSize || !reader.take(*metadataSize))
    return patchDamaged("its header is cut short");
  if (*sourceSize != source.size() || crc32Of(source.data(), source.size()) != wordAt(patch, end))
    return patchFailure(WrongSourceError);
  // The size comes from the patch, so it is limited before it decides an allocation.
  if (*targetSize > MaxPatchImageSize) return patchFailure(tooLarge(*targetSize));

  std::vector<uint8_t> target(*targetSize);
  size_t written = 0, sourceRelative = 0, targetRelative = 0;
  while (!reader.atEnd()) {
    std::optional<uint64_t> command = reader.number();
    if (!command) return patchDamaged("a command is cut short");
    auto action = BpsAction(*command & 3);
    uint64_t length = (*command >> 2) + 1;
    // Keeps written <= target.size(), so this subtraction cannot wrap and the sums with length
    // below cannot overflow.
    if (length > target.size() - written) return patchDamaged("it writes past the end of the image it makes");
    if (action == BpsAction::SourceRead) {
      if (written + length > source.size()) return patchDamaged("it reads past the end of the original image");
      std::copy_n(source.begin() + long(written), length, target.begin() + long(written));
    } else if (action == BpsAction::TargetRead) {
      const uint8_t* bytes = reader.take(length);
      if (!bytes) return patchDamaged("its data is cut short");
      std::copy_n(bytes, length, target.begin() + long(written));
    } else {
      std::optional<uint64_t> code = reader.number();
      if (!code) return patchDamaged("a copy is cut short");
      size_t& relative = action == BpsAction::SourceCopy ? sourceRelative : targetRelative;
      uint64_t distance = *code >> 1;
      bool backwards = *code & 1;
      // A backward distance may not pass offset 0, and the cap on a forward one keeps relative +
      // distance from overflowing. The exact bounds depend on the kind of copy and are checked
      // below.
      if (backwards ? distance > relative : distance > MaxPatchImageSize)
        return patchDamaged("a copy starts outside the images");
      size_t from = backwards ? relative - distance : relative + distance;
      if (action == BpsAction::SourceCopy) {
        if (from > source.size() || length > source.size() - from)
          return patchDamaged("it copies from outside the original image");
        std::copy_n(source.begin() + long(from), length, target.begin() + long(written));
      } else {
        if (from >= written) return patchDamaged("it copies from a part of the image not yet made");
        // Byte by byte: a copy may run on into the bytes it writes itself.
        for (uint64_t i = 0; i < length; ++i) target[written + i] = target[from + i];
      }
      relative = from + length;
    }
    written += length;
  }
  if (written != target.size()) return patchDamaged("it ends before the image it makes is complete");
  if (crc32Of(target.data(), target.size()) != wordAt(patch, end + 4))
    return patchFailure("the patched image does not match the patch's checksum of it");
  return {std::move(target), {}};
}



namespace {

bool startsWith(const std::vector<uint8_t>& bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::optional<PatchFormat> patchFormatOf(const std::vector<uint8_t>& patch) {
  if (startsWith(patch, BpsMagic)) return PatchFormat::Bps;
  if (startsWith(patch, IpsMagic)) return PatchFormat::Ips;
  return std::nullopt;
}

PatchResult createPatch(PatchFormat format, const std::vector<uint8_t>& source, const std::vector<uint8_t>& target) {
  return format == PatchFormat::Ips ? createIpsPatch(source, target) : createBpsPatch(source, target);
}

PatchResult applyPatch(const std::vector<uint8_t>& image, const std::vector<uint8_t>& patch) {
  std::optional<PatchFormat> format = patchFormatOf(patch);
  if (!format) return patchFailure("not a patch: it starts with neither \"BPS1\" nor \"PATCH\"");
  return *format == PatchFormat::Ips ? applyIpsPatch(image, patch) : applyBpsPatch(image, patch);
}

}  // namespace tolvane
