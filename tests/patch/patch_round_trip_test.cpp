// Patches made between two images turn the first into the second byte for byte, in both formats, and stay
// small for the edits a user of the editor makes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "patch/patch_format.h"
#include "rom/room_management.h"
#include "support/edited_demo.h"

namespace tolvane {

// GoogleTest finds this through the enum's own namespace, so it has to stay in tolvane, outside
// the unnamed namespace, for failures to show a format by name.
void PrintTo(PatchFormat format, std::ostream* out) { *out << (format == PatchFormat::Bps ? "BPS" : "IPS"); }

namespace {

using Bytes = std::vector<uint8_t>;

// Built on the first call and then shared, so a case that wants other bytes changes a copy.
const EditedDemo& demo() {
  static const EditedDemo edited = editedDemo();
  return edited;
}

// The standard fixes mt19937's sequence for a seed, so the same size and seed give the same bytes
// in each run.
Bytes noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& b : bytes) b = uint8_t(random());
  return bytes;
}

// An image larger than the offset that reads as IPS's end marker, with content that holds few runs.
const Bytes& largeImage() {
  // 0x500000 lies above 0x454F46, whose three bytes in an IPS record's offset field spell EOF.
  static const Bytes image = noise(0x500000, 7);
  return image;
}

// Takes the image by value, so the change lands in a copy and the shared images stay as they were.
Bytes changed(Bytes bytes, const std::function<void(Bytes&)>& change) {
  change(bytes);
  return bytes;
}

// Source and target are functions, so registering the cases builds no images; each test makes its
// own pair when it runs.
struct Case {
  const char* name;
  std::function<Bytes()> source;
  std::function<Bytes()> target;
};

const Case Cases[] = {
    {"no change", [] { return demo().original; }, [] { return demo().original; }},
    {"one byte", [] { return demo().original; },
     [] { return changed(demo().original, [](Bytes& b) { b[0x48213] ^= 0x5A; }); }},
    {"a painted room", [] { return demo().original; }, [] { return demo().painted; }},
    {"an expansion with a new room", [] { return demo().original; }, [] { return demo().expanded; }},
    {"a shorter target (the expansion undone)", [] { return demo().expanded; }, [] { return demo().original; }},
    {"a shorter target, changed", [] { return demo().original; },
     [] { return changed(Bytes(demo().original.begin(), demo().original.begin() + 0x80000), [](Bytes& b) {
            b[0x300] = 1;
          }); }},
    {"an empty target", [] { return demo().original; }, [] { return Bytes{}; }},
    {"an empty source", [] { return Bytes{}; }, [] { return demo().original; }},
    {"a block moved", [] { return largeImage(); },
     [] {
       return changed(largeImage(), [](Bytes& b) { std::copy_n(b.begin() + 0x10000, 0x3000, b.begin() + 0x300000); });
     }},
    {"a byte changed at 0x454F46", [] { return largeImage(); },
     [] { return changed(largeImage(), [](Bytes& b) { b[0x454F46] ^= 0xFF; }); }},
    {"a run starting at 0x454F46", [] { return largeImage(); },
     [] { return changed(largeImage(), [](Bytes& b) { std::fill_n(b.begin() + 0x454F46, 300, 0x77); }); }},
    {"a long change whose second record would start at 0x454F46", [] { return largeImage(); },
     [] {
       // An IPS record holds at most 0xFFFF bytes. The change starts at 0x454F46 - 0xFFFF =
       // 0x444F47, so one full record would end right before 0x454F46 and the next would have to
       // start on the end marker's value.
       return changed(largeImage(), [](Bytes& b) {
         Bytes other = noise(0x20000, 9);
         std::copy(other.begin(), other.end(), b.begin() + 0x454F46 - 0xFFFF);
       });
     }},
    {"an image appended at 0x454F46", [] { return Bytes(largeImage().begin(), largeImage().begin() + 0x454F46); },
     [] { return largeImage(); }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PatchRoundTrip : public ::testing::TestWithParam<std::tuple<Case, PatchFormat>> {};

TEST_P(PatchRoundTrip, TurnsTheSourceIntoTheTarget) {
  const auto& [c, format] = GetParam();
  Bytes source = c.source(), target = c.target();
  PatchResult patch = createPatch(format, source, target);
  ASSERT_TRUE(patch.bytes) << patch.error;
  PatchResult applied = applyPatch(source, *patch.bytes);
  ASSERT_TRUE(applied.bytes) << applied.error;
  // Compared inside EXPECT_TRUE so that a mismatch reports two sizes and not the contents of
  // images of several megabytes.
  EXPECT_TRUE(*applied.bytes == target) << "patched image differs (" << applied.bytes->size() << " bytes, wanted "
                                        << target.size() << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, PatchRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(PatchFormat::Bps, PatchFormat::Ips)),
                         [](const auto& info) {
                           // GoogleTest wants test names that are unique and made of letters,
                           // digits and underscores: "one byte" becomes one_byte_bps and
                           // one_byte_ips, the suffix keeping the two formats apart.
                           std::string name = std::get<0>(info.param).name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name + (std::get<1>(info.param) == PatchFormat::Bps ? "_bps" : "_ips");
                         });

// SIZE_MAX on failure makes the callers' upper bounds fail too, where 0 would satisfy them.
size_t patchSize(PatchFormat format, const Bytes& source, const Bytes& target) {
  PatchResult patch = createPatch(format, source, target);
  EXPECT_TRUE(patch.bytes) << patch.error;
  return patch.bytes ? patch.bytes->size() : SIZE_MAX;
}

TEST(PatchSize, AnEditedDemoFitsInAFewHundredBytes) {
  EXPECT_EQ(demo().expanded.size(), expectedImageLength(1));
  size_t bps = patchSize(PatchFormat::Bps, demo().original, demo().expanded);
  size_t ips = patchSize(PatchFormat::Ips, demo().original, demo().expanded);
  EXPECT_LE(bps, 1024u);
  EXPECT_LE(ips, 2048u);
  RecordProperty("bps_bytes", int(bps));
  RecordProperty("ips_bytes", int(ips));
}

TEST(PatchSize, AnAppendedBlockOfFFCostsAFewBytes) {
  Bytes grown = demo().original;
  grown.resize(grown.size() + ExpansionBlockSize, 0xFF);
  EXPECT_LE(patchSize(PatchFormat::Bps, demo().original, grown), 48u);
  // An IPS run record takes 8 bytes and covers up to 65535; the PATCH and EOF marks add 8 more.
  // The bound of 144 bytes so allows 17 runs, enough for 1,114,095 bytes.
  EXPECT_LE(patchSize(PatchFormat::Ips, demo().original, grown), 17 * 8 + 8u);
}

}  // namespace
}  // namespace tolvane
