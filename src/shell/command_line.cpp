/*
 * Cuts the image path out of a raw command line and vets it in two separate ways: by its text
 * alone, and by trying to open the file.
 */
#include "shell/command_line.h"

#include <cstdio>

#include "shell/editor_state.h"

std::string_view argumentText(std::string_view commandLine) {
  size_t at = commandLine.find(' ');
  if (at == std::string_view::npos) return {};
  at = commandLine.find_first_not_of(' ', at);
  if (at == std::string_view::npos) return {};
  return commandLine.substr(at);
}

bool romPathIsValid(const std::string& path) {
  if (path.empty()) return false;
  // Mode rb+ needs an existing file and keeps its contents, so a missing or write-protected image
  // fails here without being created or truncated.
  std::FILE* file = std::fopen(path.c_str(), "rb+");
  if (!file) return false;
  std::fclose(file);
  return true;
}

std::optional<std::string> romPathProblem(std::string_view path) {
  if (path.size() > RomPathMaxLength)
    return "The image path is " + std::to_string(path.size()) + " characters long; at most " +
           std::to_string(RomPathMaxLength) + " are accepted.";
  if (path.find('\0') != std::string_view::npos) return std::string("The image path contains a NUL character.");
  return std::nullopt;
}
