/*
 * Turns the result of an image comparison into output on stdout, either one line of JSON or lines
 * of text, and parses the arguments of a verb that compares two files. The JSON is built by
 * helpers that append to one shared string, from the whole comparison down through level and room
 * to lists of numbers. Only numbers and fixed keys go into it, so nothing needs escaping.
 */
#include "difference_output.h"

#include <cstdio>
#include <vector>

#include "analysis/difference_text.h"
#include "cli_options.h"

namespace tolvane {

namespace {

// std::to_string promotes each byte to int, so 3 and 17 give "[3, 17]" rather than two raw
// characters; an empty vector gives "[]".
void appendList(std::string& out, const std::vector<uint8_t>& values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(values[i]);
  }
  out += ']';
}

void appendRoom(std::string& out, const RoomChanges& room) {
  out += "{\"room\": " + std::to_string(room.room) + ", \"tiles\": ";
  appendList(out, room.tiles);
  out += ", \"objects1\": ";
  appendList(out, room.objects1);
  out += ", \"objects2\": ";
  appendList(out, room.objects2);
  out += '}';
}

void appendLevel(std::string& out, const LevelChanges& level) {
  out += "{\"level\": " + std::to_string(level.level) + ", \"rooms\": [";
  for (size_t i = 0; i < level.rooms.size(); ++i) {
    if (i) out += ", ";
    appendRoom(out, level.rooms[i]);
  }
  out += "], \"exits\": ";
  appendList(out, level.exits);
  out += ", \"locations\": ";
  appendList(out, level.locations);
  out += '}';
}

}  // namespace

std::string differenceJson(const ImageComparison& comparison) {
  std::string out = "{\"length\": [" + std::to_string(comparison.oldLength) + ", " +
                    std::to_string(comparison.newLength) + "], \"levels\": [";
  for (size_t i = 0; i < comparison.levels.size(); ++i) {
    if (i) out += ", ";
    appendLevel(out, comparison.levels[i]);
  }
  out += "], \"other\": [";
  for (size_t i = 0; i < comparison.other.size(); ++i) {
    if (i) out += ", ";
    out += "{\"offset\": " + std::to_string(comparison.other[i].offset) +
           ", \"length\": " + std::to_string(comparison.other[i].length) + "}";
  }
  out += "]}";
  return out;
}

std::optional<ComparisonArguments> parseComparisonVerb(const char* verb, const QStringList& arguments,
                                                       const char* usage) {
  QCommandLineParser parser;
  QCommandLineOption json(QStringLiteral("json"), QStringLiteral("one JSON object instead of words"));
  parser.addOption(json);
  auto paths = parseVerb(parser, verb, arguments, 2, usage);
  if (!paths) return std::nullopt;
  // The flag can be read only now, as parseVerb does the parsing; it also guarantees both paths.
  return ComparisonArguments{(*paths)[0], (*paths)[1], parser.isSet(json)};
}

// JSON is printed even for equal images. sameText must not be null: its first character is tested,
// and "" keeps equal images silent.
void printDifferences(const ImageComparison& comparison, bool json, const char* sameText) {
  if (json) {
    std::printf("%s\n", differenceJson(comparison).c_str());
    return;
  }
  if (comparison.sameBytes) {
    if (*sameText) std::printf("%s\n", sameText);
    return;
  }
  std::string out;
  for (const ChangedRoom& room : changedRooms(comparison.levels)) out += room.line + '\n';
  out += summaryLine(comparison) + '\n';
  // fputs adds no newline, so each line above brings its own.
  std::fputs(out.c_str(), stdout);
}

}  // namespace tolvane
