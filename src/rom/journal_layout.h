#pragma once
// The rollback journal's bytes and how they are put back (image_journal.h says when): the layout, little-endian,
// is the magic "TVJRNL02", the image's old length and the length the write gives it, the number of records, each
// record (offset, size, whether the new bytes follow, the old bytes, the new bytes), and last a checksum of
// everything before it. A record without new bytes holds the tail that a write cuts off. Journals of the first
// layout (magic "TVJRNL01": the old length, then records of offset, size and old bytes) are still read.
//
// The checksum (FNV-1a) only tells a journal cut short or damaged from a whole one: anyone can compute it, so it
// says nothing of who made the journal. Trust comes from the file itself (its owner and permissions, checked by
// the recovery before the bytes are read) and from the image holding what the write can have left.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <string>

#include "rom/file_handle.h"
#include "rom/image_file.h"

namespace tolvane {

// No journal the editor writes comes near this (its largest holds the cut tail of an unfinished expansion, a few
// megabytes); a file beside the image that is larger is no journal of its, and is not read.
inline constexpr uint64_t JournalSizeLimit = uint64_t(64) << 20;

struct JournalRecord {
  uint64_t offset = 0;
  std::vector<uint8_t> old;
  std::optional<std::vector<uint8_t>> written;  // nothing for the cut tail, and in journals of the first layout
};

struct Journal {
  uint64_t oldLength = 0;
  std::optional<uint64_t> newLength;  // nothing in journals of the first layout
  std::vector<JournalRecord> records;
};

std::vector<uint8_t> encodeJournal(const Journal& journal);

struct DecodedJournal {
  enum class Kind {
    Whole,
    // A part of a journal, or a whole one whose checksum does not match: the write was stopped before its journal
    // reached the disk, so the image was not touched.
    CutShort,
    // Not a journal of an image write: another magic, a record outside the old image (or one whose end wraps
    // around), or bytes beyond what the header and records account for.
    Foreign,
  };
  Kind kind = Kind::Foreign;
  Journal journal;  // for Whole
};
DecodedJournal decodeJournal(std::span<const uint8_t> bytes);

// Puts the journal's old bytes and old length back into the open image and flushes it.
bool rollBackJournal(ImageFile& image, const Journal& journal);

// Removes the journal once the image holds the state it is to keep; a journal that cannot be removed is emptied,
// so that it is not taken for an unfinished write.
void retireJournal(const std::string& journalPath, FileHandle& journal);

}  // namespace tolvane
