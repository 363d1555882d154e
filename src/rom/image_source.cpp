/*
 * Serves image reads from bytes in memory, cut short at the end.
 */
#include "rom/image_source.h"

#include <algorithm>

namespace tolvane {

size_t MemoryImage::read(uint64_t offset, std::span<uint8_t> out) {
  if (offset >= bytes_.size()) return 0;
  // The offset is below the size here, so the subtraction cannot wrap.
  size_t delivered = std::min<uint64_t>(out.size(), bytes_.size() - offset);
  std::copy_n(bytes_.begin() + offset, delivered, out.begin());
  return delivered;
}

}  // namespace tolvane
