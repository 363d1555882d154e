#pragma once
// The differences of two images as diff and patch show print them: one JSON object, or one line per changed
// room and a summary.
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "analysis/image_diff.h"

namespace tolvane {

// {"length": [OLD, NEW], "levels": [{"level": L, "rooms": [{"room": R, "tiles": [...], "objects1": [...],
// "objects2": [...]}], "exits": [...], "locations": [...]}], "other": [{"offset": O, "length": N}]}
std::string differenceJson(const ImageComparison& comparison);

// The two paths and the --json switch that diff and patch show take; nothing after an error with the usage.
struct ComparisonArguments {
  QString first, second;
  bool json = false;
};
std::optional<ComparisonArguments> parseComparisonVerb(const char* verb, const QStringList& arguments,
                                                       const char* usage);

// Prints the JSON form (with a line break), or the lines of the changed rooms and the summary; for images that
// hold the same bytes the words form prints `sameText` (a line of its own when not empty).
void printDifferences(const ImageComparison& comparison, bool json, const char* sameText);

}  // namespace tolvane
