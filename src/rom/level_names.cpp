/*
 * Turns text into a level index, trying the keywords first and then a bounded number.
 */
#include "level_names.h"

#include <cctype>
#include <cstdint>

namespace tolvane {

namespace {

// Lowers `text` alone, so `keyword` must already be in lower case.
bool sameInAnyCase(std::string_view text, std::string_view keyword) {
  if (text.size() != keyword.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != keyword[i]) return false;
  return true;
}

}  // namespace

std::optional<int> readWholeNumber(std::string_view text, int low, int high) {
  bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string_view digits = hex ? text.substr(2) : text;
  // Eight digits cannot overflow the 64-bit value in either base; a bare "0x" leaves no digits and
  // is refused.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    auto byte = static_cast<unsigned char>(c);
    if (hex ? !std::isxdigit(byte) : !std::isdigit(byte)) return std::nullopt;
    int digit = std::isdigit(byte) ? byte - '0' : std::tolower(byte) - 'a' + 10;
    value = value * (hex ? 16 : 10) + digit;
  }
  // Checked before narrowing: 0xFFFFFFFF is still 4294967295 here and exceeds any `high`, where as
  // an int it could turn negative.
  if (value < low || value > high) return std::nullopt;
  return int(value);
}

std::optional<int> levelFromName(std::string_view text) {
  for (int level = 0; level < LevelCount; ++level)
    if (sameInAnyCase(text, LevelKeywords[level])) return level;
  return readWholeNumber(text, 0, LevelCount - 1);
}

}  // namespace tolvane
