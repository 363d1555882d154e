#pragma once
// Patches that carry the changes between two images, so that an edited image can be shared as its differences
// from the original. Two formats: BPS (checksums of both images, copies from either image, compact) and IPS
// (plain records of bytes, understood by almost every patching tool, no checksums); and the delta search that
// BPS patches are made with.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

enum class PatchFormat { Bps, Ips };

// Images and patches past this size are refused: far beyond any cartridge, and it keeps a hostile patch from
// asking for unbounded memory.
inline constexpr uint64_t MaxPatchImageSize = uint64_t(1) << 30;

// A made patch or a patched image, or why there is none.
struct PatchResult {
  std::optional<std::vector<uint8_t>> bytes;
  std::string error;  // a plain reason, set when bytes is empty
};

inline PatchResult patchFailure(std::string error) { return {std::nullopt, std::move(error)}; }
inline PatchResult patchDamaged(const std::string& why) { return patchFailure("the patch is damaged: " + why); }

// The format whose magic the patch starts with ("BPS1" or "PATCH"); nothing for anything else.
std::optional<PatchFormat> patchFormatOf(const std::vector<uint8_t>& patch);

// A patch in the given format that turns source into target.
PatchResult createPatch(PatchFormat format, const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

// The image the patch makes of the given one, the format taken from the patch's magic.
PatchResult applyPatch(const std::vector<uint8_t>& image, const std::vector<uint8_t>& patch);


// BPS patches: the magic "BPS1"; the source size, the target size and the metadata size as BPS numbers; the
// metadata; the commands that write the target from start to end; then the CRC-32s of the source, of the target
// and of every patch byte before this last one, each 4 bytes little-endian.

inline constexpr std::string_view BpsMagic = "BPS1";
inline constexpr const char* WrongSourceError = "this patch was made for another image";

// A BPS patch that turns source into target, with no metadata.
PatchResult createBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

// The target of the patch, when source is the image it was made for (its size and CRC-32), the patch is whole
// (its CRC-32) and the result is the target it describes (its CRC-32).
PatchResult applyBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& patch);


// IPS patches: the magic "PATCH"; records of a 3-byte offset and a 2-byte length followed by that many bytes, or,
// with length 0, a 2-byte count and one byte written count times; the end marker "EOF"; then, when the target is
// shorter than the source, its length in 3 bytes. Numbers are big-endian. There are no checksums, so a patch
// applies to any image.

inline constexpr std::string_view IpsMagic = "PATCH";
// Record offsets have 3 bytes: every changed byte of the target must lie below 16 MiB.
inline constexpr uint64_t IpsSizeLimit = 0x1000000;

// An IPS patch that turns source into target; refused when the target is larger than IpsSizeLimit, or is
// shorter than the source and its length does not fit in 3 bytes.
PatchResult createIpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

// The image with the patch's records written over it (growing it where they reach past its end) and cut to the
// patch's target length, when one is given.
PatchResult applyIpsPatch(const std::vector<uint8_t>& image, const std::vector<uint8_t>& patch);


// The search behind a BPS patch: the target described as a sequence of reads and copies from the source and
// from the target written so far, chosen to be short to encode.

// The four commands of a BPS patch, numbered as they are stored.
enum class BpsAction : uint8_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

struct BpsCommand {
  BpsAction action;
  size_t length;    // bytes of target the command writes, at least 1
  size_t from = 0;  // where a copy starts: an offset in the source (SourceCopy) or in the target (TargetCopy)
  bool operator==(const BpsCommand&) const = default;
};

// The bytes a BPS number takes: seven bits a byte, each further byte also counting the values below it.
size_t bpsNumberSize(uint64_t value);
// Appends a BPS number in that coding.
void appendBpsNumber(std::vector<uint8_t>& out, uint64_t value);

// How a copy's start is stored: its distance from where the previous copy of its kind ended (relative), doubled,
// plus 1 when it lies before that place.
uint64_t bpsOffsetCode(size_t from, size_t relative);

// Commands that, run in order from the start of an empty target, write exactly target. Both images must be
// smaller than 4 GiB.
std::vector<BpsCommand> findDeltaCommands(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

}  // namespace tolvane
