#pragma once
// Shared argument handling of the verbs: numbers in decimal or 0x-hexadecimal, one-line errors, status 2.
#include <QString>
#include <optional>

// Prints "tolvane-cli: <message>" on stderr.
void cliError(const QString& message);
// Prints the verb's usage as an error and returns the error status 2.
int cliUsage(const char* usage);
// A whole decimal or 0x-prefixed hexadecimal number from low to high; otherwise an error naming `name`.
std::optional<int> parseCliNumber(const QString& text, int low, int high, const char* name);
