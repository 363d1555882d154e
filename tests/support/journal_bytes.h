#pragma once
// Rollback journals put together byte by byte, as another program (or another user) could write them beside an
// image: the editor's own layouts, with the FNV-1a checksum anyone can compute.
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane {

struct PlantedRecord {
  uint64_t offset = 0;
  std::vector<uint8_t> old;
  std::optional<std::vector<uint8_t>> written;  // nothing: a cut tail (and every record of the first layout)
};

class JournalBytes {
public:
  // "TVJRNL02": the old length, the new length, the records with their new bytes.
  static std::vector<uint8_t> current(uint64_t oldLength, uint64_t newLength, const std::vector<PlantedRecord>& records) {
    JournalBytes out("TVJRNL02");
    out.put(oldLength, 8);
    out.put(newLength, 8);
    out.put(records.size(), 4);
    for (const PlantedRecord& record : records) {
      out.put(record.offset, 8);
      out.put(record.old.size(), 4);
      out.put(record.written ? 1 : 0, 1);
      out.append(record.old);
      if (record.written) out.append(*record.written);
    }
    return out.sealed();
  }
  // "TVJRNL01": the old length and records of offset, size and old bytes only.
  static std::vector<uint8_t> first(uint64_t oldLength, const std::vector<PlantedRecord>& records) {
    JournalBytes out("TVJRNL01");
    out.put(oldLength, 8);
    out.put(records.size(), 4);
    for (const PlantedRecord& record : records) {
      out.put(record.offset, 8);
      out.put(record.old.size(), 4);
      out.append(record.old);
    }
    return out.sealed();
  }

private:
  explicit JournalBytes(const char* magic) : bytes_(magic, magic + 8) {}
  void put(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(uint8_t(value >> (8 * i)));
  }
  void append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  std::vector<uint8_t> sealed() {
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes_) hash = (hash ^ byte) * 1099511628211ull;
    put(hash, 8);
    return bytes_;
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace tolvane
