// Arbitrary bytes as a recovery record of unsaved work, which the editor reads at start-up as input from outside.
// The bytes are read twice: as they are (the head and checksum refuse nearly all of them), and behind a head made
// to fit them (length and CRC-32 right, as a forger would make it), so that every field's check is reached.
// Reading never crashes; a record read names a level the game has and only pointers the image can hold, and
// written again it gives back the very bytes it was read from.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "rom/layout.h"
#include "shell/session/recovery_record.h"

using namespace tolvane;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<uint8_t> sealed(const uint8_t* payload, size_t size) {
  std::vector<uint8_t> bytes = {'T', 'V', 'R', 'E', 'C', 'O', 'V', '1', 0, 0, 0, 0, 0, 0, 0, 0};
  uint32_t checksum = uint32_t(crc32(crc32(0, nullptr, 0), payload, uInt(size)));
  writeLittleEndian(&bytes[8], uint32_t(size), 4);
  writeLittleEndian(&bytes[12], checksum, 4);
  bytes.insert(bytes.end(), payload, payload + size);
  return bytes;
}

void check(const RecoveryRecord& record, const std::vector<uint8_t>& from) {
  require(record.level < LevelCount);
  require(record.roomChanged || record.tablesChanged);
  for (const RoomCell& cell : record.cells.cells) require(!record.roomChanged || cell.tile <= 0xFF);
  for (size_t room = 0; room < 256 && record.tablesChanged; ++room)
    require(isAddressableOffset(record.tables.roomTilePointers[room]) &&
            isAddressableOffset(record.tables.roomObjectPointers[room]));
  require(record.freedRooms.count <= FreedRooms::Capacity);
  require(encodeRecoveryRecord(record) == from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  std::vector<uint8_t> raw(data, data + size);
  if (auto record = decodeRecoveryRecord(raw, problem)) check(*record, raw);
  std::vector<uint8_t> forged = sealed(data, size);
  if (auto record = decodeRecoveryRecord(forged, problem)) check(*record, forged);
  return 0;
}
