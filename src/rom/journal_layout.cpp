#include "rom/journal_layout.h"

#include <algorithm>
#include <array>

namespace tolvane {

namespace {

constexpr std::array<uint8_t, 6> JournalMagicStem = {'T', 'V', 'J', 'R', 'N', 'L'};
constexpr std::array<uint8_t, 2> FirstLayout = {'0', '1'}, CurrentLayout = {'0', '2'};
constexpr size_t MagicSize = 8;
constexpr size_t ChecksumSize = 8;
// The current layout's fixed parts: after the magic the two lengths and the count; before a record's bytes its
// offset, size and new-bytes flag.
constexpr size_t HeadSize = MagicSize + 8 + 8 + 4;
constexpr size_t RecordHeadSize = 8 + 4 + 1;

uint64_t checksum(std::span<const uint8_t> bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

void put(std::vector<uint8_t>& out, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint64_t take(std::span<const uint8_t> bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// Reads the journal's fields in order after the magic; nothing when the bytes end first.
class JournalReader {
public:
  explicit JournalReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::optional<uint64_t> field(int count) {
    if (bytes_.size() - at_ < size_t(count)) return std::nullopt;
    at_ += size_t(count);
    return take(bytes_, at_ - size_t(count), count);
  }
  std::optional<std::vector<uint8_t>> block(uint64_t size) {
    if (bytes_.size() - at_ < size) return std::nullopt;
    at_ += size_t(size);
    return std::vector<uint8_t>(bytes_.begin() + ptrdiff_t(at_ - size), bytes_.begin() + ptrdiff_t(at_));
  }
  size_t at() const { return at_; }

private:
  std::span<const uint8_t> bytes_;
  size_t at_ = MagicSize;
};

using Kind = DecodedJournal::Kind;

// One record into `record`, checked to lie inside the old image without its end wrapping around; Whole when it
// was read, otherwise what its bytes make of the journal.
Kind readRecord(JournalReader& reader, bool first, uint64_t oldLength, JournalRecord& record) {
  auto offset = reader.field(8), size = reader.field(4);
  auto hasNew = first ? std::optional<uint64_t>(0) : reader.field(1);
  if (!offset || !size || !hasNew) return Kind::CutShort;
  if (*hasNew > 1 || *offset < ImageHeaderSize || *size > oldLength || *offset > oldLength - *size)
    return Kind::Foreign;
  auto old = reader.block(*size);
  if (!old) return Kind::CutShort;
  record = JournalRecord{*offset, std::move(*old), std::nullopt};
  if (*hasNew && !(record.written = reader.block(*size))) return Kind::CutShort;
  return Kind::Whole;
}

// Writes a record's old bytes back. A write the file refuses still counts when the bytes there are the old
// ones already (the failed write never reached them).
bool restore(ImageFile& image, const JournalRecord& record) {
  if (image.write(record.offset, record.old)) return true;
  std::vector<uint8_t> now(record.old.size());
  return image.read(record.offset, now) == now.size() && now == record.old;
}

}  // namespace

std::vector<uint8_t> encodeJournal(const Journal& journal) {
  size_t size = HeadSize + ChecksumSize;
  for (const JournalRecord& record : journal.records)
    size += RecordHeadSize + record.old.size() + (record.written ? record.written->size() : 0);
  std::vector<uint8_t> out;
  out.reserve(size);
  out.insert(out.end(), JournalMagicStem.begin(), JournalMagicStem.end());
  out.insert(out.end(), CurrentLayout.begin(), CurrentLayout.end());
  put(out, journal.oldLength, 8);
  put(out, journal.newLength.value_or(journal.oldLength), 8);
  put(out, journal.records.size(), 4);
  for (const JournalRecord& record : journal.records) {
    put(out, record.offset, 8);
    put(out, record.old.size(), 4);
    put(out, record.written ? 1 : 0, 1);
    out.insert(out.end(), record.old.begin(), record.old.end());
    if (record.written) out.insert(out.end(), record.written->begin(), record.written->end());
  }
  put(out, checksum(out), 8);
  return out;
}

DecodedJournal decodeJournal(std::span<const uint8_t> bytes) {
  DecodedJournal decoded;
  size_t stem = std::min(bytes.size(), JournalMagicStem.size());
  if (!std::equal(bytes.begin(), bytes.begin() + ptrdiff_t(stem), JournalMagicStem.begin())) return decoded;
  // Too short to say which layout: the start of a journal whose write was stopped at once.
  if (bytes.size() < MagicSize + ChecksumSize) return {Kind::CutShort, {}};
  bool first = std::equal(FirstLayout.begin(), FirstLayout.end(), bytes.begin() + JournalMagicStem.size());
  if (!first && !std::equal(CurrentLayout.begin(), CurrentLayout.end(), bytes.begin() + JournalMagicStem.size()))
    return decoded;
  JournalReader reader(bytes);
  auto oldLength = reader.field(8);
  auto newLength = first ? oldLength : reader.field(8);
  auto count = reader.field(4);
  if (!oldLength || !newLength || !count) return {Kind::CutShort, {}};
  Journal& journal = decoded.journal;
  journal.oldLength = *oldLength;
  if (!first) journal.newLength = *newLength;
  for (uint64_t r = 0; r < *count; ++r) {
    JournalRecord record;
    if (Kind kind = readRecord(reader, first, journal.oldLength, record); kind != Kind::Whole) return {kind, {}};
    journal.records.push_back(std::move(record));
  }
  // The checksum follows the records at once: fewer bytes are a journal cut short, more are none the editor wrote.
  size_t rest = bytes.size() - reader.at();
  if (rest != ChecksumSize) return {rest < ChecksumSize ? Kind::CutShort : Kind::Foreign, {}};
  if (take(bytes, reader.at(), 8) != checksum(bytes.first(reader.at()))) return {Kind::CutShort, {}};
  decoded.kind = Kind::Whole;
  return decoded;
}

bool rollBackJournal(ImageFile& image, const Journal& journal) {
  // The old length first: a cut image grows back, so the old tail can be written inside it again.
  bool ok = image.length() == journal.oldLength || image.truncate(journal.oldLength);
  for (const JournalRecord& record : journal.records) ok = restore(image, record) && ok;
  return image.sync() && ok;
}

}  // namespace tolvane
