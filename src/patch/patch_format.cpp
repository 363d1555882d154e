/*
 * Recognises a patch's format by its leading bytes and passes the work to the BPS or IPS code.
 * Creation follows the format the caller names, while application trusts only what the patch
 * starts with.
 */
#include "patch/patch_format.h"

#include <algorithm>
#include <string_view>

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"

namespace tolvane {

namespace {

bool startsWith(const std::vector<uint8_t>& bytes, std::string_view magic) {
  // The size test comes first, so a patch shorter than the magic is never read past its end.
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
  // Must precede the dereference below, as an unrecognised patch leaves format empty.
  if (!format) return patchFailure("not a patch: it starts with neither \"BPS1\" nor \"PATCH\"");
  return *format == PatchFormat::Ips ? applyIpsPatch(image, patch) : applyBpsPatch(image, patch);
}

}  // namespace tolvane
