/*
 * Serves reads of an image from a buffer that fills as it is asked for. A read within the held
 * part first has the granules it touches fetched, then works out how far the delivered bytes reach
 * without a gap, and copies that much. The delivered count kept for each granule links the two
 * steps: it marks what is still to be fetched and where the valid bytes end.
 */
#include "graphics/image_granules.h"

#include <algorithm>

namespace tolvane {

// The members are initialised in the order the class declares them, and held_ has to stay ahead of
// bytes_ and delivered_, whose sizes come from it. The granule count rounds up, so a last partial
// granule has its own entry.
ImageGranules::ImageGranules(ImageSource& image, uint64_t reach)
    : image_(image), held_(size_t(std::min(image.length(), reach))), bytes_(new uint8_t[held_]),
      delivered_((held_ + GranuleBytes - 1) / GranuleBytes, NotFetched) {}

void ImageGranules::fetch(size_t first, size_t last) {
  for (size_t granule = first; granule <= last;) {
    if (delivered_[granule] != NotFetched) {
      ++granule;
      continue;
    }
    // Extends the run over missing neighbours and stops before a granule that is already here, so
    // that no granule is read twice.
    size_t end = granule;
    while (end < last && delivered_[end + 1] == NotFetched) ++end;
    // The last granule can be partial, so the read ends at held_, which is also the end of the
    // buffer.
    size_t from = granule * GranuleBytes, to = std::min(held_, (end + 1) * GranuleBytes);
    size_t got = image_.read(from, std::span(bytes_.get() + from, to - from));
    for (; granule <= end; ++granule) {
      size_t start = granule * GranuleBytes - from;
      // Shares the bytes received out among the granules of the run. If 20000 arrive for a run
      // from offset 0, granule 0 gets 16384, granule 1 gets 3616 and later ones 0. A failed or
      // short read is recorded this way too and is not tried again.
      delivered_[granule] = uint32_t(std::clamp(got, start, start + GranuleBytes) - start);
    }
  }
}

size_t ImageGranules::read(uint64_t offset, std::span<uint8_t> out) {
  if (out.empty() || offset >= length()) return 0;
  // A read that only partly passes held_ goes to the image whole; it is not put together from two
  // sources.
  if (offset + out.size() > held_) return image_.read(offset, out);
  size_t first = size_t(offset) / GranuleBytes, last = size_t(offset + out.size() - 1) / GranuleBytes;
  fetch(first, last);
  // Delivered up to the first byte that the image did not deliver (a read that failed or came short).
  size_t count = out.size();
  for (size_t granule = first; granule <= last; ++granule) {
    size_t deliveredEnd = granule * GranuleBytes + delivered_[granule];
    // The end needed in a granule is the end of the request or of the granule, whichever comes
    // first, so a short last granule does not cut a read that stops before its gap. If delivery
    // ended before offset, the count is 0.
    if (deliveredEnd < std::min<size_t>(offset + out.size(), (granule + 1) * GranuleBytes)) {
      count = deliveredEnd > offset ? deliveredEnd - size_t(offset) : 0;
      break;
    }
  }
  std::copy_n(bytes_.get() + offset, count, out.begin());
  return count;
}

}  // namespace tolvane
