#pragma once
// The image path from the command line, and the check that it names an image the editor can change.
#include <optional>
#include <string>
#include <string_view>

// The argument text of a whole command line: skip the program path up to the first blank (0x20; quotes are
// not special), skip the blanks after it, keep the rest unchanged (trailing blanks included).
std::string_view argumentText(std::string_view commandLine);

// True when the file opens for reading and writing (an existing file); it is closed again at once.
bool romPathIsValid(const std::string& path);

// Why an argument cannot be the image path, or nothing when it can be stored whole.
std::optional<std::string> romPathProblem(std::string_view path);
