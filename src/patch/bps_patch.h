#pragma once
// BPS patches: the magic "BPS1"; the source size, the target size and the metadata size as BPS numbers; the
// metadata; the commands that write the target from start to end; then the CRC-32s of the source, of the target
// and of every patch byte before this last one, each 4 bytes little-endian.
#include <cstdint>
#include <string_view>
#include <vector>

#include "patch/patch_format.h"

namespace tolvane {

inline constexpr std::string_view BpsMagic = "BPS1";
inline constexpr const char* WrongSourceError = "this patch was made for another image";

// A BPS patch that turns source into target, with no metadata.
PatchResult createBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

// The target of the patch, when source is the image it was made for (its size and CRC-32), the patch is whole
// (its CRC-32) and the result is the target it describes (its CRC-32).
PatchResult applyBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& patch);

}  // namespace tolvane
