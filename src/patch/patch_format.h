#pragma once
// Patches that carry the changes between two images, so that an edited image can be shared as its differences
// from the original. Two formats: BPS (checksums of both images, copies from either image, compact) and IPS
// (plain records of bytes, understood by almost every patching tool, no checksums).
#include <cstdint>
#include <optional>
#include <string>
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

}  // namespace tolvane
