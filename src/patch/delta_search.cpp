#include "patch/patch_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace tolvane {

namespace {

// Matches are found through blocks of this many bytes and must be at least this long.
constexpr size_t BlockSize = 4;
// How many earlier places with the same block hash are tried at each position: enough to find a long match in
// an image, few enough to keep the search linear.
constexpr int CandidateLimit = 32;
// After this many positions in a row without a match, the search looks one position further each time, up to
// MaxStep positions further.
constexpr size_t MissesPerStep = 64;
constexpr size_t MaxStep = 15;
constexpr uint32_t NoPosition = std::numeric_limits<uint32_t>::max();

// How many bytes from a and b are equal, up to limit; eight bytes at a time.
size_t commonLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  for (; n + 8 <= limit; n += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) {
      uint64_t d = x ^ y;
      int bit = std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d);
      return n + size_t(bit / 8);
    }
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// Every position of an image, chained by the hash of the block that starts there, latest first.
class BlockIndex {
public:
  explicit BlockIndex(const std::vector<uint8_t>& bytes) : bytes_(bytes), previous_(bytes.size(), NoPosition) {
    int bits = std::clamp(int(std::bit_width(bytes.size())), 10, 22);
    shift_ = 32 - bits;
    heads_.assign(size_t(1) << bits, NoPosition);
  }

  // Adds the block at pos. Inside a run of one byte value only the run's first position is kept: it matches at
  // least as far as any later one, and a long run would otherwise fill the chain with short matches.
  void add(size_t pos) {
    if (pos + BlockSize > bytes_.size()) return;
    const uint8_t* block = bytes_.data() + pos;
    if (pos > 0 && block[-1] == block[0] && block[0] == block[1] && block[1] == block[2] && block[2] == block[3])
      return;
    uint32_t& head = heads_[hash(block)];
    previous_[pos] = head;
    head = uint32_t(pos);
  }

  uint32_t first(const uint8_t* block) const { return heads_[hash(block)]; }
  uint32_t next(uint32_t pos) const { return previous_[pos]; }

private:
  uint32_t hash(const uint8_t* block) const {
    uint32_t value;
    std::memcpy(&value, block, BlockSize);
    return (value * 2654435761u) >> shift_;
  }

  const std::vector<uint8_t>& bytes_;
  std::vector<uint32_t> previous_;
  std::vector<uint32_t> heads_;
  int shift_ = 0;
};

struct Match {
  BpsAction action = BpsAction::TargetRead;
  size_t length = 0;
  size_t from = 0;
  // Bytes saved against storing the bytes themselves; a match must save more than the command that resumes
  // the stored bytes after it.
  long gain = 1;
};

class DeltaSearch {
public:
  DeltaSearch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target)
      : source_(source), target_(target), sourceIndex_(source), targetIndex_(target) {
    for (size_t pos = 0; pos < source.size(); ++pos) sourceIndex_.add(pos);
  }

  std::vector<BpsCommand> run() {
    size_t literalStart = 0, pos = 0, misses = 0;
    while (pos < target_.size()) {
      Match match = bestAt(pos);
      // A copy that only bridges a changed byte is worth less than reading the source one byte later.
      if (match.length > 0 && match.action != BpsAction::SourceRead && sourceReadLength(pos + 1) >= match.length)
        match.length = 0;
      if (match.length == 0) {
        // Where nothing has matched for a while (new data), look less often.
        pos = std::min(target_.size(), pos + 1 + std::min(misses++ / MissesPerStep, MaxStep));
        continue;
      }
      misses = 0;
      if (literalStart < pos) commands_.push_back({BpsAction::TargetRead, pos - literalStart});
      commands_.push_back({match.action, match.length, match.from});
      if (match.action == BpsAction::SourceCopy) sourceRelative_ = match.from + match.length;
      if (match.action == BpsAction::TargetCopy) targetRelative_ = match.from + match.length;
      pos += match.length;
      literalStart = pos;
    }
    if (literalStart < pos) commands_.push_back({BpsAction::TargetRead, pos - literalStart});
    return std::move(commands_);
  }

private:
  size_t sourceReadLength(size_t pos) const {
    if (pos >= source_.size() || pos >= target_.size()) return 0;
    return commonLength(source_.data() + pos, target_.data() + pos,
                        std::min(source_.size(), target_.size()) - pos);
  }

  // The match at pos that saves the most bytes, or one of length 0 when none is worth its command.
  Match bestAt(size_t pos) {
    for (; indexed_ < pos; ++indexed_) targetIndex_.add(indexed_);
    Match best;
    auto consider = [&](BpsAction action, size_t length, size_t from, uint64_t offsetCode) {
      if (length < BlockSize) return;
      long cost = long(bpsNumberSize(uint64_t(length - 1) << 2));
      if (action == BpsAction::SourceCopy || action == BpsAction::TargetCopy) cost += long(bpsNumberSize(offsetCode));
      long gain = long(length) - cost;
      if (gain > best.gain) best = {action, length, from, gain};
    };
    consider(BpsAction::SourceRead, sourceReadLength(pos), pos, 0);
    if (pos + BlockSize > target_.size()) return best;
    const uint8_t* here = target_.data() + pos;
    size_t left = target_.size() - pos;
    int tries = 0;
    for (uint32_t from = sourceIndex_.first(here); from != NoPosition && tries < CandidateLimit;
         from = sourceIndex_.next(from), ++tries) {
      size_t length = commonLength(source_.data() + from, here, std::min(left, source_.size() - from));
      consider(BpsAction::SourceCopy, length, from, bpsOffsetCode(from, sourceRelative_));
    }
    tries = 0;
    // Every indexed position lies before pos, so a copy may run on into the bytes it writes itself.
    for (uint32_t from = targetIndex_.first(here); from != NoPosition && tries < CandidateLimit;
         from = targetIndex_.next(from), ++tries) {
      size_t length = commonLength(target_.data() + from, here, left);
      consider(BpsAction::TargetCopy, length, from, bpsOffsetCode(from, targetRelative_));
    }
    return best;
  }

  const std::vector<uint8_t>& source_;
  const std::vector<uint8_t>& target_;
  BlockIndex sourceIndex_;
  BlockIndex targetIndex_;
  size_t indexed_ = 0;
  size_t sourceRelative_ = 0;
  size_t targetRelative_ = 0;
  std::vector<BpsCommand> commands_;
};

}  // namespace

size_t bpsNumberSize(uint64_t value) {
  size_t size = 1;
  while ((value >>= 7) != 0) {
    --value;
    ++size;
  }
  return size;
}

uint64_t bpsOffsetCode(size_t from, size_t relative) {
  return from >= relative ? uint64_t(from - relative) << 1 : uint64_t(relative - from) << 1 | 1;
}

std::vector<BpsCommand> findDeltaCommands(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target) {
  return DeltaSearch(source, target).run();
}

}  // namespace tolvane
