#pragma once
// The copy of the image that the editor makes before it first changes the image in a run.
#include <optional>
#include <string>

// The backup's path: the image's path followed by ".bak".
std::string backupPathFor(const std::string& imagePath);

// Copies the image to backupPathFor(imagePath) through a temporary file beside it, checks that the copy holds the
// same bytes, and only then puts it in place of an older backup. Returns what went wrong, or nothing on success;
// on failure an older backup is left as it was.
std::optional<std::string> backupImage(const std::string& imagePath);
