#pragma once
// The pictures built into the programs, kept as the bytes of Windows bitmap files: the tile sheets 4000
// (World Map and Caves), 4001 (the numbered levels) and 4002 (Final), the object sheets 4014 (set 1) and
// 4020 (set 2), 256x256 at 8 bits a pixel with a 256-colour table, and the exit markers 4028, 128x16 at
// 24 bits a pixel. Drawn by resources/generator/draw_pictures.cpp at build time.
#include <cstdint>
#include <span>

namespace tolvane {

enum BuiltinPicture : int {
  WorldTilesPicture = 4000,
  LevelTilesPicture = 4001,
  FinalTilesPicture = 4002,
  Objects1Picture = 4014,
  Objects2Picture = 4020,
  MarkersPicture = 4028,
};

// The file bytes of a picture; empty for a number that is not one of the six.
std::span<const uint8_t> builtinPictureFile(int number);

}  // namespace tolvane
