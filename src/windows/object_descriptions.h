#pragma once
// The built-in texts that describe the object codes of both object sets.
#include <cstdint>
#include <string>
#include <string_view>

enum class ObjectSet { Set1 = 1, Set2 = 2 };

inline constexpr std::string_view UnknownObjectText = "Nothing is known about this object.";

// The text of a code of a set: its own text, or the shared default for codes without one. Never empty.
std::string_view objectDescription(ObjectSet set, uint8_t code);

// "%02X: %s": the code as two upper-case hexadecimal digits, a colon, a blank and its description.
std::string objectCodeText(ObjectSet set, uint8_t code);
