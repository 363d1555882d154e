#pragma once
// Writes killed at each of their steps in another process (before each write, flush, removal, and part-way
// through each write): reopened and rolled back as start-up does, the image must be the old one or the new one,
// byte for byte, with no journal left beside it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

// Runs write on a copy of old once to learn its steps and the new image, then again in a child killed at each
// step and after each of `pieces` equal parts of each write's bytes, and checks every image left behind.
void expectOldOrNew(const std::vector<uint8_t>& old, const std::function<void(const std::string& imagePath)>& write,
                    size_t pieces);

}  // namespace tolvane
