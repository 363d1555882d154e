#pragma once
// The search behind a BPS patch: the target described as a sequence of reads and copies from the source and
// from the target written so far, chosen to be short to encode.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvane {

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

// How a copy's start is stored: its distance from where the previous copy of its kind ended (relative), doubled,
// plus 1 when it lies before that place.
uint64_t bpsOffsetCode(size_t from, size_t relative);

// Commands that, run in order from the start of an empty target, write exactly target. Both images must be
// smaller than 4 GiB.
std::vector<BpsCommand> findDeltaCommands(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

}  // namespace tolvane
