#pragma once
// Shared argument handling of the verbs: numbers in decimal or 0x-hexadecimal, one-line errors, the exit statuses,
// the checks every input image and every output file goes through, PNG output, and the verbs' entry points.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rom/image_journal.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

// The files every verb reads and writes: the process's own, through the POSIX layer, made once for the run.
FileSystem& cliFiles();

// Exit statuses: 0 done, 1 a failure at run time (an image that cannot be read, a room without data, an output that
// cannot be written), 2 misuse (wrong arguments).
inline constexpr int FailureStatus = 1;
inline constexpr int MisuseStatus = 2;

// Prints "tolvane-cli: <message>" on stderr.
void cliError(const QString& message);
// Prints the verb's usage as an error and returns MisuseStatus.
int cliUsage(const char* usage);

// A number as typed and its value, so that messages show it the way the user wrote it.
struct CliNumber {
  int value = 0;
  QString typed;
};
// A whole decimal or 0x-prefixed hexadecimal number from low to high; otherwise nothing.
std::optional<int> readCliNumber(const QString& text, int low, int high);
// The same, with an error naming `name` when it is not one.
std::optional<CliNumber> parseCliNumber(const QString& text, int low, int high, const char* name);

// Levels and rooms as the editor names them (cli_names.cpp).
// A level's number (0 to 10) or its name in the Level menu: world, caves, level1 to level8, final, in any case.
std::optional<CliNumber> parseCliLevel(const QString& text);
// A room 0 to 255; text of hexadecimal digits without the 0x prefix ("7A") is refused with a hint.
std::optional<CliNumber> parseCliRoom(const QString& text, const char* name = "ROOM");
// "room 0x73", as the editor's status bar writes it.
QString roomLabel(const CliNumber& room);
// For a room of two or more decimal digits, a note that it was read as decimal and how hexadecimal is written;
// empty otherwise.
QString decimalRoomHint(const CliNumber& room);

// A level's name as the editor's status bar writes it: "World Map", "Caves", "Level 1" to "Level 8", "Final".
QString levelLabel(int level);

// Warns that some rooms of a level have data outside the image and are drawn from what was read.
void warnDamagedRooms(int count, int level);

// Parses a verb's arguments with its options; on a parse error or a wrong count of positional arguments
// (positionalCount, and up to optionalCount more at the end) prints the error (with the verb's usage) and gives
// nothing: the caller exits with MisuseStatus.
std::optional<QStringList> parseVerb(QCommandLineParser& parser, const char* verb, const QStringList& arguments,
                                     int positionalCount, const char* usage, int optionalCount = 0);

// The image path when it names a regular file that opens and holds the level directory, else an error and nothing.
// A reading verb is warned of a journal of an unfinished change beside the image; a writing verb is not, as its
// write refuses such an image (image_writing.h).
std::optional<std::string> openableImage(const QString& path, bool forWriting = false);

// Whether the file at path may be read as an input: a regular file (links followed), or nothing there (the
// read then says it cannot be opened). A folder, device or pipe is refused with "'X' is not a regular file": a
// pipe would hold the verb up for good and a device would be read as data it never held.
bool regularInput(const QString& path);

// Claims a file that a verb is about to change, as an editor claims its image, and keeps the claim in `held` for
// the write (nothing is held when the file is missing or cannot be opened for writing: the write says why).
// False, with an error line beginning with `refusal`, when an editor has the file open: it would hold only the
// old file and could then only drop its unsaved work.
bool claimFromEditors(const QString& path, const QString& refusal, std::optional<ImageClaim>& held);

// Whether OUT may be written, by the rule every output of the verbs keeps (rom/output_file.h): checked before the
// verb's work, and again by writeWholeFile. Otherwise an error naming why and false (the caller exits with
// FailureStatus).
bool outputAllowed(const QString& out, const QStringList& inputs, bool settingsOfNewImage = false);

// A file opened as an input, looked at once open: false, with the error naming it, when it could not be opened,
// is not a regular file (something was put at the name in between) or is longer than `limit`.
bool usableInput(const QString& path, const std::optional<FileIdentity>& identity, uint64_t limit);

// The file's bytes, or an error and nothing when it is no regular file, cannot be read or is longer than limit.
std::optional<std::vector<uint8_t>> readWholeFile(const QString& path, uint64_t limit);

// Writes the whole of bytes to OUT by the output rule (rom/output_file.h), through a temporary file that replaces
// it only when every byte reached the disk, so a failed write leaves no half file. False, with an error, when it
// was refused or could not be written. `settingsOfNewImage`: make-demo's tolme.dat, the one output that is a
// settings file.
bool writeWholeFile(const QString& path, std::span<const uint8_t> bytes, const QStringList& inputs,
                    bool settingsOfNewImage = false);

// Prints "wrote PATH (WHAT)" on stdout: what every verb that writes a file says once it is written.
void printWrote(const QString& path, const QString& what);

// Whether OUT ends in one of the suffixes (".png", in any case), which name the format a verb writes; otherwise
// an error naming them, and false: the caller exits with MisuseStatus.
bool outputSuffixWritten(const QString& out, const QStringList& suffixes);

// Which object layers a room view shows.
struct Layers {
  bool objects1 = true;
  bool objects2 = true;
};
std::optional<Layers> parseLayers(const QString& text);

// The level's room tables, when both lie whole inside the image; otherwise an error and nothing.
std::optional<LevelTables> levelTables(const std::string& image, const LevelRecord& record, const CliNumber& level);

// A room's 256 cells when its data lies whole inside the image; otherwise an error naming why (an empty room, data
// outside the image) and nothing.
std::optional<RoomData> roomCells(const std::string& image, const LevelTables& tables, const CliNumber& room,
                                  const CliNumber& level);

// Writes RGB555 pixel buffers (blue in the low bits, rows top-down) as 8-bit RGB PNG files, each 5-bit
// channel c widened to (c << 3) | (c >> 2), through writeWholeFile (`inputs` are the verb's).
// False (with one error line on stderr) when the file could not be written.
bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height,
                    const QStringList& inputs);
// The same for a picture handed over row by row: row(y) gives `width` pixels of row y. `colours`, when given,
// holds every colour the rows use (a palette-stored PNG when they are at most 256; the pixels are the same).
bool writeRgb555Png(const QString& path, int width, int height, const std::function<const uint16_t*(int y)>& row,
                    const QStringList& inputs, std::span<const uint16_t> colours = {});


// The verbs of tolvane-cli. Each takes the arguments after its own name and returns the exit status: 0 done,
// otherwise FailureStatus or MisuseStatus (cli_options.h) with one line on stderr naming what is wrong.

int infoVerb(const QStringList& arguments);
int roomVerb(const QStringList& arguments);
int sheetVerb(const QStringList& arguments);
int roomImageVerb(const QStringList& arguments);
int levelImageVerb(const QStringList& arguments);
int mapImageVerb(const QStringList& arguments);
int makeDemoVerb(const QStringList& arguments);
int addHeaderVerb(const QStringList& arguments);
// `patch create` and `patch apply` tell run-time failures (an input that cannot be read, a patch for another
// image, an output that cannot be written) from misuse: status 1 for the first, 2 for the second.
int patchVerb(const QStringList& arguments);
// export-tmx and import-tmx likewise: 1 for what goes wrong at run time, 2 for a wrong argument.
int exportTmxVerb(const QStringList& arguments);
// diff exits as cmp does: 0 the same bytes, 1 bytes differ, 2 wrong arguments or a file that cannot be read.
int diffVerb(const QStringList& arguments);
int diffImageVerb(const QStringList& arguments);
int importTmxVerb(const QStringList& arguments);
// find exits as grep does, 0 when a room holds the code and 1 when none does; check exits 0 without findings
// and 1 with some; replace writes through writeImageGuarded (image_writing.h).
int findVerb(const QStringList& arguments);
int replaceVerb(const QStringList& arguments);
int checkVerb(const QStringList& arguments);

}  // namespace tolvane
