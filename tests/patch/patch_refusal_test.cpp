// Applying refuses what would not give the intended image: a patch made for another image, a damaged or cut
// patch, and commands that reach outside the images; making refuses what a format cannot describe.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "patch/patch_format.h"

namespace tolvane {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes sample(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = i % 64 < 40 ? uint8_t(random()) : uint8_t(i / 64);
  return bytes;
}

struct Pair {
  Bytes source = sample(4096, 1);
  Bytes target = [this] {
    Bytes t = source;
    for (size_t i = 100; i < 120; ++i) t[i] ^= 0x33;
    t.resize(5000, 0xFF);
    return t;
  }();
};

Bytes made(PatchFormat format, const Pair& pair) {
  PatchResult patch = createPatch(format, pair.source, pair.target);
  EXPECT_TRUE(patch.bytes) << patch.error;
  return patch.bytes.value_or(Bytes{});
}

TEST(PatchRefusal, ABpsPatchRefusesAnotherImage) {
  Pair pair;
  Bytes patch = made(PatchFormat::Bps, pair);
  Bytes oneByteOff = pair.source, shorter(pair.source.begin(), pair.source.end() - 1);
  oneByteOff[4000] ^= 1;
  for (const Bytes& other : {oneByteOff, shorter, pair.target}) {
    PatchResult applied = applyPatch(other, patch);
    EXPECT_FALSE(applied.bytes);
    EXPECT_EQ(applied.error, "this patch was made for another image");
  }
}

TEST(PatchRefusal, ADamagedBpsPatchIsRefused) {
  Pair pair;
  const Bytes patch = made(PatchFormat::Bps, pair);
  for (size_t at : {size_t(2), size_t(5), patch.size() / 2, patch.size() - 14, patch.size() - 6, patch.size() - 1}) {
    Bytes damaged = patch;
    damaged[at] ^= 0x10;
    PatchResult applied = applyPatch(pair.source, damaged);
    EXPECT_FALSE(applied.bytes) << "byte " << at;
    EXPECT_NE(applied.error, "") << "byte " << at;
  }
  Bytes flipped = patch;
  flipped[patch.size() / 2] ^= 0x10;
  EXPECT_EQ(applyPatch(pair.source, flipped).error, "the patch is damaged: its checksum does not match its contents");
}

// Every cut of a patch is refused (BPS) or applies without reading past its end (IPS: a cut right after the
// end marker is a whole patch that only loses the shortening).
TEST(PatchRefusal, ACutPatchIsRefused) {
  Pair pair;
  for (PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
    Bytes patch = made(format, pair);
    for (size_t length = 0; length < patch.size(); ++length) {
      PatchResult applied = applyPatch(pair.source, Bytes(patch.begin(), patch.begin() + long(length)));
      EXPECT_FALSE(applied.bytes) << length << " of " << patch.size();
    }
  }
  Pair shrinking;
  std::swap(shrinking.source, shrinking.target);
  Bytes patch = made(PatchFormat::Ips, shrinking);
  PatchResult withoutLength = applyPatch(shrinking.source, Bytes(patch.begin(), patch.end() - 3));
  ASSERT_TRUE(withoutLength.bytes);
  EXPECT_EQ(withoutLength.bytes->size(), shrinking.source.size());
}

void appendNumber(Bytes& out, uint64_t value) {
  for (;;) {
    uint8_t low = value & 0x7F;
    value >>= 7;
    if (value == 0) return out.push_back(low | 0x80);
    out.push_back(low);
    --value;
  }
}

void appendWord(Bytes& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// A BPS patch for source with the given header numbers and command bytes, its checksums right, so that only
// the commands themselves can be at fault.
Bytes crafted(const Bytes& source, uint64_t targetSize, const Bytes& commands) {
  Bytes out{'B', 'P', 'S', '1'};
  appendNumber(out, source.size());
  appendNumber(out, targetSize);
  appendNumber(out, 0);
  out.insert(out.end(), commands.begin(), commands.end());
  appendWord(out, uint32_t(crc32(0, source.data(), uInt(source.size()))));
  appendWord(out, 0);
  appendWord(out, uint32_t(crc32(0, out.data(), uInt(out.size()))));
  return out;
}

Bytes command(BpsAction action, uint64_t length, std::initializer_list<uint64_t> numbers = {},
              std::initializer_list<uint8_t> bytes = {}) {
  Bytes out;
  appendNumber(out, (length - 1) << 2 | uint64_t(action));
  for (uint64_t n : numbers) appendNumber(out, n);
  out.insert(out.end(), bytes);
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PatchRefusal, BpsCommandsStayInsideTheImages) {
  const Bytes source(64, 0xAB);
  struct Case {
    const char* what;
    uint64_t targetSize;
    Bytes commands;
    const char* error;
  };
  const Case cases[] = {
      {"a read past the source", 100, command(BpsAction::SourceRead, 65), "reads past the end of the original"},
      {"more than the target", 10, command(BpsAction::SourceRead, 11), "writes past the end of the image it makes"},
      {"a copy from before the source", 8, command(BpsAction::SourceCopy, 8, {1 << 1 | 1}), "starts outside"},
      {"a copy from past the source", 8, command(BpsAction::SourceCopy, 8, {60 << 1}), "outside the original"},
      {"a copy of target not yet made", 8,
       command(BpsAction::TargetRead, 2, {}, {1, 2}) + command(BpsAction::TargetCopy, 6, {2 << 1}), "not yet made"},
      {"stored bytes cut short", 8, command(BpsAction::TargetRead, 8, {}, {1, 2, 3}), "cut short"},
      {"a target left incomplete", 8, command(BpsAction::SourceRead, 4), "ends before"},
      {"a target of 2 GiB", uint64_t(1) << 31, command(BpsAction::SourceRead, 4), "larger than the 1024 MiB"},
      {"a number without end", 8, Bytes(12, 0x00), "cut short"},
  };
  for (const Case& c : cases) {
    PatchResult applied = applyPatch(source, crafted(source, c.targetSize, c.commands));
    EXPECT_FALSE(applied.bytes) << c.what;
    EXPECT_NE(applied.error.find(c.error), std::string::npos) << c.what << ": " << applied.error;
  }
  // Written right, the same commands pass, a copy running on into its own bytes included: only the target's
  // checksum, left 0 here, fails.
  Bytes right = command(BpsAction::TargetRead, 2, {}, {1, 2}) + command(BpsAction::TargetCopy, 6, {0});
  PatchResult applied = applyPatch(source, crafted(source, 8, right));
  EXPECT_EQ(applied.error, "the patched image does not match the patch's checksum of it");
}

TEST(PatchRefusal, IpsRefusesImagesPastItsReach) {
  Bytes source(16, 0);
  EXPECT_TRUE(createPatch(PatchFormat::Ips, source, Bytes(IpsSizeLimit, 1)).bytes);
  PatchResult tooLarge = createPatch(PatchFormat::Ips, source, Bytes(IpsSizeLimit + 1, 1));
  EXPECT_FALSE(tooLarge.bytes);
  EXPECT_NE(tooLarge.error.find("16 MiB"), std::string::npos) << tooLarge.error;
  // A shortened target's length has 3 bytes.
  EXPECT_FALSE(createPatch(PatchFormat::Ips, Bytes(IpsSizeLimit + 1, 1), Bytes(IpsSizeLimit, 1)).bytes);
}

TEST(PatchRefusal, AnythingElseIsNotAPatch) {
  for (const Bytes& patch : {Bytes{}, Bytes{'B', 'P', 'S'}, Bytes{'P', 'A', 'T', 'C', 'X'}, Bytes(100, 0)})
    EXPECT_EQ(applyPatch(Bytes(10, 0), patch).error, "not a patch: it starts with neither \"BPS1\" nor \"PATCH\"");
  // Records after an end marker are not taken for the target's length.
  EXPECT_NE(applyPatch(Bytes(10, 0), Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0, 0, 1, 0, 1, 7}).error, "");
}

}  // namespace
}  // namespace tolvane
