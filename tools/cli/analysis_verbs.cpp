// The level-wide queries: `find` (where a code is used), `replace` (one code by another, written once per
// stretch of shared data) and `check` (whether the rooms of a level fit together).
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "analysis/code_search.h"
#include "analysis/level_check.h"
#include "analysis/replace_plan.h"
#include "cli_options.h"
#include "image_writing.h"
#include "rom/image_file.h"
#include "rom/image_windows.h"

namespace tolvane {

namespace {

const char* const FindUsage = "find IMAGE tiles|objects1|objects2 CODE [LEVEL] [--json]";
const char* const ReplaceUsage = "replace IMAGE tiles|objects1|objects2 OLD NEW [LEVEL]";
const char* const CheckUsage = "check IMAGE [LEVEL] [--json]";

void printLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Codes are hexadecimal with or without 0x, while a level is decimal unless prefixed: 10 means 16
// here. The name is the argument's name for the error line.
std::optional<uint8_t> parseCode(const QString& text, const char* name) {
  if (std::optional<uint8_t> code = parseCodeText(text.toStdString())) return code;
  // Both values go into one arg call, which fills the two places in a single pass, so a %1 typed
  // by the user is not taken for a place to fill.
  cliError(QStringLiteral("%1 must be a code from 00 to FF in hexadecimal, as the sheets show it (2F or 0x2F), not "
                          "'%2'").arg(QLatin1String(name), text));
  return std::nullopt;
}

std::optional<CodeLayer> parseLayer(const QString& text) {
  std::optional<CodeLayer> layer = codeLayerNamed(text.toStdString());
  if (!layer) cliError(QStringLiteral("LAYER must be tiles, objects1 or objects2, not '%1'").arg(text));
  return layer;
}

// The items joined by separator, each as item() writes it.
template <class List, class Item>
std::string joined(const List& items, const char* separator, Item item) {
  std::string text;
  // The separator goes in only once text has content, so three numbers become "1, 2, 3" and an
  // empty list stays empty. item must return a std::string for the + to work.
  for (const auto& entry : items) text += (text.empty() ? "" : separator) + item(entry);
  return text;
}

// item must write a complete JSON value, as nothing is quoted or escaped here; an empty list gives
// [].
template <class List, class Item>
std::string jsonList(const List& items, Item item) {
  return "[" + joined(items, ", ", item) + "]";
}

// Gives std::to_string a single signature, so that it can be handed to jsonList by name; a small
// cell index prints as its number and not as a character.
std::string number(unsigned value) { return std::to_string(value); }

// A query verb's arguments: the positional ones, of which the last, optional, is LEVEL (nothing means every
// level), and --json where the verb prints JSON. Nothing, after an error line, when they are wrong.
struct QueryArguments {
  // Still includes the text of LEVEL when one was given; the verbs read their own arguments by
  // index.
  QStringList positional;
  std::optional<uint8_t> level;
  bool json = false;
};

// The option has to be registered before parseVerb parses. Both parseVerb and parseCliLevel have
// printed their error when they return nothing, so the verbs just return MisuseStatus.
std::optional<QueryArguments> parseQuery(const char* verb, const QStringList& arguments, int fixedCount,
                                         const char* usage, bool takesJson) {
  QCommandLineParser parser;
  QCommandLineOption json{QStringLiteral("json"), QStringLiteral("print the result as JSON")};
  if (takesJson) parser.addOption(json);
  auto positional = parseVerb(parser, verb, arguments, fixedCount, usage, 1);
  if (!positional) return std::nullopt;
  // takesJson comes first so that isSet is not asked about an option the parser does not have.
  QueryArguments query{*positional, std::nullopt, takesJson && parser.isSet(json)};
  if (positional->size() > fixedCount) {
    // For find, fixedCount is 3, so a fourth argument sits at index 3 and is LEVEL; parseVerb lets
    // no fifth one through.
    auto number = parseCliLevel((*positional)[fixedCount]);
    if (!number) return std::nullopt;
    query.level = uint8_t(number->value);
  }
  return query;
}

// Warns of what of a scanned level could not be read.
void warnUnread(const ScannedLevel& scanned, std::optional<CodeLayer> layer) {
  QString name = QString::fromLatin1(LevelNames[scanned.level]);
  if (!scanned.tablesRead)
    cliError(QStringLiteral("warning: the room tables of %1 lie outside the image; it was passed over").arg(name));
  else if (int unread = layer ? scanned.unreadRooms(*layer) : 0)
    cliError(QStringLiteral("warning: %1 rooms of %2 have data outside the image; they were passed over")
                 .arg(unread).arg(name));
}

// Hands the levels asked for (their rooms' cells only with a layer to query) to `each`, one at a time and in
// order, read through one open of the image; warnings for what could not be read. False, after an error line,
// when the image cannot be read.
bool scanEachLevel(const QString& path, std::optional<uint8_t> level, std::optional<CodeLayer> layer, bool forWriting,
                   const std::function<void(std::unique_ptr<ScannedLevel> scanned)>& each) {
  auto image = openableImage(path, forWriting);
  std::optional<ImageFile> file = image ? ImageFile::open(cliFiles(), *image, ImageAccess::ReadOnly) : std::nullopt;
  if (!file) {
    if (image) cliError(QStringLiteral("cannot open image '%1' for reading").arg(path));
    return false;
  }
  // A level's rooms lie mostly in ascending stretches: read through a few reused windows, not a read a room.
  ImageWindows windows(*file);
  LevelDirectory directory = loadLevelDirectory(windows);
  for (int which = 0; which < LevelCount; ++which) {
    if (level && *level != which) continue;
    auto scanned = scanLevel(windows, directory, uint8_t(which), layer.has_value());
    warnUnread(*scanned, layer);
    each(std::move(scanned));
  }
  return true;
}

// The levels asked for, all held at once (scanEachLevel). Nothing when the image cannot be read.
std::optional<std::vector<std::unique_ptr<ScannedLevel>>> readLevels(const QString& path, std::optional<uint8_t> level,
                                                                    std::optional<CodeLayer> layer,
                                                                    bool forWriting = false) {
  std::vector<std::unique_ptr<ScannedLevel>> levels;
  if (!scanEachLevel(path, level, layer, forWriting,
                     [&](std::unique_ptr<ScannedLevel> scanned) { levels.push_back(std::move(scanned)); }))
    return std::nullopt;
  return levels;
}

// Writes a number below 1000 at `at` and returns the end.
char* putNumber(char* at, unsigned value) {
  if (value >= 100) *at++ = char('0' + value / 100);
  if (value >= 10) *at++ = char('0' + value / 10 % 10);
  *at++ = char('0' + value % 10);
  return at;
}

char* putText(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

// {"matches": [{"level": L, "room": R, "cells": [C, ...]}, ...]}, written into one string made big enough for
// it at once: a large image's find prints hundreds of thousands of cells, which appending piece by piece
// would spend most of its time on.
std::string matchesJson(const std::vector<RoomMatch>& matches) {
  constexpr size_t MatchBytes = 48, CellBytes = 5;  // at most, for the widest numbers
  std::string text(16 + MatchBytes * matches.size() + CellBytes * cellCount(matches), '\0');
  char* at = putText(text.data(), "{\"matches\": [");
  for (size_t i = 0; i < matches.size(); ++i) {
    const RoomMatch& match = matches[i];
    at = putNumber(putText(at, i ? ", {\"level\": " : "{\"level\": "), match.level);
    at = putNumber(putText(at, ", \"room\": "), match.room);
    at = putText(at, ", \"cells\": [");
    for (size_t cell = 0; cell < match.cells.size(); ++cell)
      at = putNumber(cell ? putText(at, ", ") : at, match.cells[cell]);
    at = putText(at, "]}");
  }
  at = putText(at, "]}");
  text.resize(size_t(at - text.data()));
  return text;
}

std::string findingJson(const Finding& finding) {
  std::string text = "{\"level\": " + number(finding.level) + ", ";
  // Shared data concerns several rooms, so it carries a rooms list and returns early; the other
  // kinds name one room and, where they have one, a side.
  if (finding.kind == FindingKind::SharedData)
    return text + "\"kind\": \"shared-data\", \"part\": \"" + (finding.tiles ? "tiles" : "objects") +
           "\", \"rooms\": " + jsonList(finding.rooms, number) + "}";
  text += "\"room\": " + number(finding.room) + ", \"kind\": \"" + FindingKindNames[int(finding.kind)] + "\"";
  if (finding.side) text += std::string(", \"side\": \"") + ExitSideNames[int(*finding.side)] + "\"";
  return text + "}";
}

}  // namespace

int findVerb(const QStringList& arguments) {
  auto query = parseQuery("find", arguments, 3, FindUsage, true);
  std::optional<CodeLayer> layer = query ? parseLayer(query->positional[1]) : std::nullopt;
  std::optional<uint8_t> code = layer ? parseCode(query->positional[2], "CODE") : std::nullopt;
  if (!code) return MisuseStatus;
  // A level at a time: its 256 rooms' cells are let go before the next level's are read.
  std::vector<RoomMatch> matches;
  if (!scanEachLevel(query->positional[0], query->level, layer, false, [&](std::unique_ptr<ScannedLevel> scanned) {
        std::vector<RoomMatch> found = findCode(std::span(&scanned, 1), *layer, *code);
        matches.insert(matches.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
      }))
    return FailureStatus;
  if (query->json) {
    printLine(matchesJson(matches));
  } else {
    for (const RoomMatch& match : matches)
      printLine(std::string(LevelNames[match.level]) + " room " + roomText(match.room) + ": " +
                countText(match.cells.size(), "cell") + " (" + joined(match.cells, ", ", roomText) + ")");
    printLine(matches.empty() ? "no room holds " + codeText(*layer, *code)
                              : codeText(*layer, *code) + ": " + countText(cellCount(matches), "cell") + " in " +
                                    countText(matches.size(), "room"));
  }
  return matches.empty() ? FailureStatus : 0;
}

// Plans twice: first on a read-only scan, so that with nothing to replace writeImageGuarded is not
// entered at all, then inside its callback. Unlike find, a code that no room holds ends with
// status 0.
int replaceVerb(const QStringList& arguments) {
  auto query = parseQuery("replace", arguments, 4, ReplaceUsage, false);
  std::optional<CodeLayer> layer = query ? parseLayer(query->positional[1]) : std::nullopt;
  std::optional<uint8_t> oldCode = layer ? parseCode(query->positional[2], "OLD") : std::nullopt;
  std::optional<uint8_t> newCode = oldCode ? parseCode(query->positional[3], "NEW") : std::nullopt;
  if (!newCode) return MisuseStatus;
  if (*oldCode == *newCode) {
    cliError(QStringLiteral("OLD and NEW are the same code; nothing would change"));
    return MisuseStatus;
  }
  auto levels = readLevels(query->positional[0], query->level, layer, true);
  if (!levels) return FailureStatus;
  const std::string image = query->positional[0].toStdString();
  ReplacePlan plan = planReplace(*levels, *layer, *oldCode, *newCode);
  if (plan.extents.empty()) {
    printLine("no room holds " + codeText(*layer, *oldCode) + "; nothing written");
    return 0;
  }
  // The callback answers with an empty string once the change is written and with the text of the
  // refusal otherwise. It replaces the outer plan, so the summary tells what was written and not
  // what the first scan promised.
  return writeImageGuarded(image, [&](ImageFile& opened) {
    // Planned again on the image as the write holds it, so that what is written is what it holds now.
    auto held = scanLevels(opened, query->level);
    plan = planReplace(held, *layer, *oldCode, *newCode);
    // The first plan had extents, but the image may have changed since that scan.
    if (plan.extents.empty()) return "the image was not changed: " + replaceRefusal(plan, ImageStatus::Done, 0);
    size_t refused = 0;
    // writeReplace can set refused, which goes on to replaceRefusal for the message.
    ImageStatus status = writeReplace(opened, plan, &refused);
    if (status == ImageStatus::Done) {
      printLine("wrote " + image + ": " + replaceSummary(plan));  // as every verb that writes a file says
      return std::string();
    }
    return "the image was not changed: " + replaceRefusal(plan, status, refused);
  });
}

// Without a layer, readLevels does not ask for the cells: checkLevel works from the room tables
// alone.
int checkVerb(const QStringList& arguments) {
  auto query = parseQuery("check", arguments, 1, CheckUsage, true);
  if (!query) return MisuseStatus;
  auto levels = readLevels(query->positional[0], query->level, std::nullopt);
  if (!levels) return FailureStatus;
  std::vector<Finding> findings;
  bool allRead = true;
  for (const auto& scanned : *levels) {
    // Stays false once one level's tables were unread, whatever later levels give.
    allRead = allRead && scanned->tablesRead;
    std::vector<Finding> ofLevel = checkLevel(scanned->tables, scanned->level);
    std::move(ofLevel.begin(), ofLevel.end(), std::back_inserter(findings));
  }
  if (query->json) {
    printLine("{\"findings\": " + jsonList(findings, findingJson) + "}");
  } else {
    for (const Finding& finding : findings)
      printLine(std::string(LevelNames[finding.level]) + ": " + findingText(finding));
    printLine(findings.empty() ? "no findings in " + countText(levels->size(), "level")
                               : countText(findings.size(), "finding") + " in " + countText(levels->size(), "level"));
  }
  // A level whose tables could not be read was not checked: that is not a clean bill.
  return findings.empty() && allRead ? 0 : FailureStatus;
}

}  // namespace tolvane
