#pragma once
// IPS patches: the magic "PATCH"; records of a 3-byte offset and a 2-byte length followed by that many bytes, or,
// with length 0, a 2-byte count and one byte written count times; the end marker "EOF"; then, when the target is
// shorter than the source, its length in 3 bytes. Numbers are big-endian. There are no checksums, so a patch
// applies to any image.
#include <cstdint>
#include <string_view>
#include <vector>

#include "patch/patch_format.h"

namespace tolvane {

inline constexpr std::string_view IpsMagic = "PATCH";
// Record offsets have 3 bytes: every changed byte of the target must lie below 16 MiB.
inline constexpr uint64_t IpsSizeLimit = 0x1000000;

// An IPS patch that turns source into target; refused when the target is larger than IpsSizeLimit, or is
// shorter than the source and its length does not fit in 3 bytes.
PatchResult createIpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

// The image with the patch's records written over it (growing it where they reach past its end) and cut to the
// patch's target length, when one is given.
PatchResult applyIpsPatch(const std::vector<uint8_t>& image, const std::vector<uint8_t>& patch);

}  // namespace tolvane
