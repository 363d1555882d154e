/*
 * Serves small reads from cached windows, each tied by its index to one WindowBytes slice of a
 * shared buffer. A read looks for a window holding the whole request, otherwise has the least
 * recently used one refilled, and then copies out of it.
 */
#include "image_windows.h"

#include <algorithm>

namespace tolvane {

ImageWindows::Window& ImageWindows::refill(uint64_t offset) {
  if (!bytes_) bytes_.reset(new uint8_t[WindowBytes * WindowCount]);
  // The window used longest ago (or one never filled) takes the new stretch.
  auto oldest = std::min_element(windows_.begin(), windows_.end(),
                                 [](const Window& a, const Window& b) { return a.lastUse < b.lastUse; });
  size_t index = size_t(oldest - windows_.begin());
  oldest->start = offset;
  oldest->delivered = image_.read(offset, std::span(bytes_.get() + index * WindowBytes, WindowBytes));
  return *oldest;
}

size_t ImageWindows::read(uint64_t offset, std::span<uint8_t> out) {
  if (out.empty() || offset >= length()) return 0;
  // No window could hold this much, so it goes straight to the image and leaves the windows as
  // they are.
  if (out.size() > WindowBytes) return image_.read(offset, out);
  auto holds = [&](const Window& window) {
    // A request is not pieced together from two windows: with 16384 bytes held from 0, reading 8
    // at 16380 refills from 16380.
    return window.lastUse != 0 && offset >= window.start && offset + out.size() <= window.start + window.delivered;
  };
  auto found = std::find_if(windows_.begin(), windows_.end(), holds);
  Window& window = found != windows_.end() ? *found : refill(offset);
  window.lastUse = ++uses_;
  if (offset < window.start || offset >= window.start + window.delivered) return 0;
  size_t count = std::min<uint64_t>(out.size(), window.start + window.delivered - offset);
  size_t index = size_t(&window - windows_.data());
  std::copy_n(bytes_.get() + index * WindowBytes + (offset - window.start), count, out.begin());
  return count;
}

}  // namespace tolvane
