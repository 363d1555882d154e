#pragma once
// Shared argument handling of the verbs: numbers in decimal or 0x-hexadecimal, one-line errors, status 2.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

// Prints "tolvane-cli: <message>" on stderr.
void cliError(const QString& message);
// Prints the verb's usage as an error and returns the error status 2.
int cliUsage(const char* usage);
// A whole decimal or 0x-prefixed hexadecimal number from low to high; otherwise an error naming `name`.
std::optional<int> parseCliNumber(const QString& text, int low, int high, const char* name);

// Warns that some rooms of a level have data outside the image and are drawn from what was read.
void warnDamagedRooms(int count, int level);

// Option parsing of a verb with QCommandLineParser, and the checks the image verbs share.
// Parses a verb's arguments with its options; on a parse error or a wrong count of positional arguments
// prints the error (with the verb's usage) and gives nothing.
std::optional<QStringList> parseVerb(QCommandLineParser& parser, const char* verb, const QStringList& arguments,
                                     int positionalCount, const char* usage);

// The image path when the image opens and holds the level directory, else an error and nothing.
std::optional<std::string> openableImage(const QString& path);

// Which object layers a room view shows.
struct Layers {
  bool objects1 = true;
  bool objects2 = true;
};
std::optional<Layers> parseLayers(const QString& text);

// The level's room tables, when both lie whole inside the image; otherwise an error and nothing.
std::optional<LevelTables> levelTables(const std::string& image, const LevelRecord& record, int level);

// A room's 256 cells when its data lies whole inside the image; otherwise an error naming why (deleted room, data
// outside the image) and nothing.
std::optional<RoomData> roomCells(const std::string& image, const LevelTables& tables, uint8_t room, uint8_t level);

// Writes RGB555 pixel buffers (blue in the low bits, rows top-down) as 8-bit RGB PNG files, each 5-bit
// channel c widened to (c << 3) | (c >> 2).
// False (with one error line on stderr) when the file could not be written.
bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height);

// The file's bytes, or an error and nothing when it cannot be read or is longer than limit.
std::optional<std::vector<uint8_t>> readWholeFile(const QString& path, uint64_t limit);

// Writes the file through a temporary file renamed over it, so a failed write leaves the old file or none.
bool writeWholeFile(const QString& path, const std::vector<uint8_t>& bytes);

}  // namespace tolvane
