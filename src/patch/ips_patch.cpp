#include "patch/patch_format.h"

#include <algorithm>
#include <string>

namespace tolvane {

namespace {

// The offset that reads as the end marker "EOF": no record may start there.
constexpr size_t EndMarkerOffset = 0x454F46;
constexpr std::string_view EndMarker = "EOF";
constexpr size_t MaxRecordLength = 0xFFFF;
constexpr size_t RecordHeaderSize = 5;
constexpr size_t RunRecordSize = 8;
// Unchanged bytes between two changes are carried in one record when that is cheaper than a second header.
constexpr size_t MaxBridgedGap = RecordHeaderSize;

void appendBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

uint64_t bigEndianAt(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
  return value;
}

class RecordWriter {
public:
  explicit RecordWriter(const std::vector<uint8_t>& target) : target_(target), out_(IpsMagic.begin(), IpsMagic.end()) {}

  // Records holding the target's bytes from begin to end. A record that would start at the end marker's offset
  // starts one byte earlier, rewriting that byte with its target value.
  void literal(size_t begin, size_t end) {
    while (begin < end) {
      size_t start = begin == EndMarkerOffset ? begin - 1 : begin;
      size_t length = std::min(end - start, MaxRecordLength);
      appendBigEndian(out_, start, 3);
      appendBigEndian(out_, length, 2);
      out_.insert(out_.end(), target_.begin() + long(start), target_.begin() + long(start + length));
      begin = start + length;
    }
  }

  // Run records for the target's bytes from begin to end, which all hold one value.
  void run(size_t begin, size_t end) {
    while (begin < end) {
      if (begin == EndMarkerOffset) {
        literal(begin, begin + 1);
        ++begin;
        continue;
      }
      size_t length = std::min(end - begin, MaxRecordLength);
      appendBigEndian(out_, begin, 3);
      appendBigEndian(out_, 0, 2);
      appendBigEndian(out_, length, 2);
      out_.push_back(target_[begin]);
      begin += length;
    }
  }

  std::vector<uint8_t> finish(size_t sourceSize) {
    out_.insert(out_.end(), EndMarker.begin(), EndMarker.end());
    if (target_.size() < sourceSize) appendBigEndian(out_, target_.size(), 3);
    return std::move(out_);
  }

private:
  const std::vector<uint8_t>& target_;
  std::vector<uint8_t> out_;
};

struct Run {
  size_t begin;
  size_t end;
};

size_t runRecordsCost(size_t length) { return RunRecordSize * ((length + MaxRecordLength - 1) / MaxRecordLength); }

// Writes the target's bytes from begin to end in the fewest bytes: each run of one value is either a run record
// or part of a plain record, chosen by comparing the cheapest cover so far ending with a closed record against
// one ending inside a plain record.
void writeRegion(RecordWriter& writer, const std::vector<uint8_t>& target, size_t begin, size_t end) {
  std::vector<Run> runs;
  for (size_t pos = begin; pos < end;) {
    size_t next = pos + 1;
    while (next < end && target[next] == target[pos]) ++next;
    runs.push_back({pos, next});
    pos = next;
  }
  // Per run: bit 0, the closed cover after it came from an open one; bit 1, the open cover after it opened here.
  std::vector<uint8_t> from(runs.size());
  size_t closed = 0, open = SIZE_MAX / 2;
  for (size_t i = 0; i < runs.size(); ++i) {
    size_t length = runs[i].end - runs[i].begin;
    size_t nextClosed = std::min(closed, open) + runRecordsCost(length);
    size_t nextOpen = std::min(closed + RecordHeaderSize, open) + length;
    from[i] = uint8_t((open < closed ? 1 : 0) | (closed + RecordHeaderSize <= open ? 2 : 0));
    closed = nextClosed;
    open = nextOpen;
  }
  // Walk back to mark each run as a run record or not, then write from the front.
  std::vector<bool> asRunRecord(runs.size());
  bool inOpen = open < closed;
  for (size_t i = runs.size(); i-- > 0;) {
    asRunRecord[i] = !inOpen;
    inOpen = inOpen ? (from[i] & 2) == 0 : (from[i] & 1) != 0;
  }
  for (size_t i = 0; i < runs.size();) {
    if (asRunRecord[i]) {
      writer.run(runs[i].begin, runs[i].end);
      ++i;
      continue;
    }
    size_t last = i;
    while (last + 1 < runs.size() && !asRunRecord[last + 1]) ++last;
    writer.literal(runs[i].begin, runs[last].end);
    i = last + 1;
  }
}

}  // namespace

PatchResult createIpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target) {
  if (target.size() > IpsSizeLimit || (target.size() < source.size() && target.size() >= IpsSizeLimit))
    return patchFailure("an IPS patch reaches 16 MiB; the modified image is " + std::to_string(target.size()) +
                        " bytes (a BPS patch has no such limit)");
  RecordWriter writer(target);
  auto changed = [&](size_t pos) { return pos >= source.size() || source[pos] != target[pos]; };
  size_t pos = 0;
  while (pos < target.size()) {
    if (!changed(pos)) {
      ++pos;
      continue;
    }
    size_t begin = pos, end = pos + 1;
    for (size_t next = end; next < target.size() && next - end <= MaxBridgedGap; ++next)
      if (changed(next)) end = next + 1;
    writeRegion(writer, target, begin, end);
    pos = end;
  }
  return {writer.finish(source.size()), {}};
}

PatchResult applyIpsPatch(const std::vector<uint8_t>& image, const std::vector<uint8_t>& patch) {
  if (patchFormatOf(patch) != PatchFormat::Ips) return patchFailure("not an IPS patch");
  std::vector<uint8_t> out = image;
  size_t pos = IpsMagic.size();
  auto left = [&] { return patch.size() - pos; };
  for (;;) {
    if (left() < 3) return patchDamaged("it ends before its end marker");
    size_t offset = bigEndianAt(patch, pos, 3);
    pos += 3;
    if (offset == EndMarkerOffset) break;
    if (left() < 2) return patchDamaged("a record is cut short");
    size_t length = bigEndianAt(patch, pos, 2);
    pos += 2;
    size_t count = length;
    if (length == 0) {
      if (left() < 3) return patchDamaged("a record is cut short");
      count = bigEndianAt(patch, pos, 2);
    } else if (left() < length) {
      return patchDamaged("a record is cut short");
    }
    if (offset + count > out.size()) out.resize(offset + count);
    if (length == 0) {
      std::fill_n(out.begin() + long(offset), count, patch[pos + 2]);
      pos += 3;
    } else {
      std::copy_n(patch.begin() + long(pos), length, out.begin() + long(offset));
      pos += length;
    }
  }
  if (left() == 3) {
    size_t length = bigEndianAt(patch, pos, 3);
    if (length < out.size()) out.resize(length);
  } else if (left() != 0) {
    return patchDamaged("there are bytes after its end marker");
  }
  return {std::move(out), {}};
}

}  // namespace tolvane
