#pragma once
// An image of the expected layout filled with original art of our own: a small world map, caves, eight
// dungeons and a final level, with tiles, palettes, object sheets and rooms, so that the editor and its
// tools can be tried without any game image.
#include <cstdint>
#include <vector>

// The demo image: BaseImageEnd (0x100200) bytes.
std::vector<uint8_t> makeDemoImage();
