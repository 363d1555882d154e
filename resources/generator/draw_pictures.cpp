// Draws the built-in pictures and writes them as the bytes of bitmap files into a C++ source, so that the
// programs carry them without any file beside them.
//   tolvane_draw_pictures OUT.cpp        the source with the six pictures
//   tolvane_draw_pictures --bmp FOLDER   the six pictures as FOLDER/<number>.bmp, to look at
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// 5x7 hexadecimal digits, '#' lit.
constexpr const char* Digits[16][7] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},  // 5
    {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."},  // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},  // 9
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
};

// Colour table indices of a sheet picture.
enum : uint8_t { LightCell = 0, DarkCell = 1, Glyph = 2, Grid = 3 };

struct SheetStyle {
  int number;
  Rgb light, dark;  // the two cell shades, in a checkerboard; they tell the five sheets apart
};

constexpr SheetStyle Sheets[] = {
    {4000, {0x3C, 0x8C, 0x3C}, {0x2C, 0x70, 0x2C}},  // World Map and Caves tiles: green
    {4001, {0x94, 0x70, 0x40}, {0x78, 0x58, 0x30}},  // numbered levels' tiles: brown
    {4002, {0x70, 0x40, 0x94}, {0x58, 0x30, 0x78}},  // Final tiles: purple
    {4014, {0x30, 0x60, 0xB0}, {0x24, 0x4C, 0x90}},  // object set 1: blue
    {4020, {0xB8, 0x4C, 0x30}, {0x98, 0x3C, 0x24}},  // object set 2: red
};

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A bottom-up bitmap file: file header, 40-byte info header, colour table, rows padded to 4 bytes.
std::vector<uint8_t> bitmapFile(int width, int height, int bitsPerPixel, const std::vector<Rgb>& colours,
                                const std::vector<uint8_t>& topDownRows) {
  int rowBytes = (width * bitsPerPixel / 8 + 3) & ~3;
  uint32_t tableBytes = uint32_t(colours.size()) * 4, pixelsAt = 14 + 40 + tableBytes;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  putLe(out, pixelsAt + uint32_t(rowBytes * height), 4);
  putLe(out, 0, 4);
  putLe(out, pixelsAt, 4);
  putLe(out, 40, 4);
  putLe(out, uint32_t(width), 4);
  putLe(out, uint32_t(height), 4);
  putLe(out, 1, 2);
  putLe(out, uint32_t(bitsPerPixel), 2);
  putLe(out, 0, 4);  // uncompressed
  putLe(out, uint32_t(rowBytes * height), 4);
  putLe(out, 2835, 4);
  putLe(out, 2835, 4);
  putLe(out, uint32_t(colours.size()), 4);
  putLe(out, 0, 4);
  for (const Rgb& c : colours) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  size_t given = size_t(width) * bitsPerPixel / 8;
  for (int y = height - 1; y >= 0; --y) {
    out.insert(out.end(), topDownRows.begin() + y * given, topDownRows.begin() + (y + 1) * given);
    out.resize(out.size() + (rowBytes - given), 0);
  }
  return out;
}

// Cell n shows n as two 5x7 digits in the middle of its 15x15 inside, on a checkerboard of the sheet's
// two shades, with a grid line on its right and bottom edges.
std::vector<uint8_t> drawSheet(const SheetStyle& style) {
  std::vector<Rgb> colours(256, Rgb{0, 0, 0});
  colours[LightCell] = style.light;
  colours[DarkCell] = style.dark;
  colours[Glyph] = {0xF8, 0xF8, 0xF8};
  colours[Grid] = {uint8_t(style.dark.r / 2), uint8_t(style.dark.g / 2), uint8_t(style.dark.b / 2)};
  std::vector<uint8_t> pixels(256 * 256);
  for (int n = 0; n < 256; ++n) {
    int x0 = (n & 15) * 16, y0 = (n >> 4) * 16;
    uint8_t background = ((n & 15) + (n >> 4)) % 2 ? DarkCell : LightCell;
    auto at = [&](int x, int y) -> uint8_t& { return pixels[(y0 + y) * 256 + x0 + x]; };
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) at(x, y) = x == 15 || y == 15 ? uint8_t(Grid) : background;
    for (int d = 0; d < 2; ++d) {
      const char* const* glyph = Digits[d == 0 ? n >> 4 : n & 15];
      for (int gy = 0; gy < 7; ++gy)
        for (int gx = 0; gx < 5; ++gx)
          if (glyph[gy][gx] == '#') at(2 + 6 * d + gx, 4 + gy) = Glyph;
    }
  }
  return bitmapFile(256, 256, 8, colours, pixels);
}

// Marker m at x = 8m: a 6x6 square (pixels 1 to 6 both ways) on black, with a stub two pixels wide to the
// right edge (bit 0), left edge (bit 1), bottom edge (bit 2) and top edge (bit 3). Rows 0-7 in white,
// rows 8-15 the same markers in blue.
std::vector<uint8_t> drawMarkers() {
  std::vector<uint8_t> pixels(128 * 16 * 3, 0);
  const Rgb inks[2] = {{255, 255, 255}, {64, 0, 255}};
  for (int strip = 0; strip < 2; ++strip)
    for (int m = 0; m < 16; ++m)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          bool middle = x == 3 || x == 4, centre = y == 3 || y == 4;
          bool lit = (x >= 1 && x <= 6 && y >= 1 && y <= 6) || ((m & 1) && x == 7 && centre) ||
                     ((m & 2) && x == 0 && centre) || ((m & 4) && y == 7 && middle) || ((m & 8) && y == 0 && middle);
          if (!lit) continue;
          uint8_t* p = &pixels[((strip * 8 + y) * 128 + m * 8 + x) * 3];
          p[0] = inks[strip].b;  // bitmap files keep 24-bit pixels as blue, green, red
          p[1] = inks[strip].g;
          p[2] = inks[strip].r;
        }
  return bitmapFile(128, 16, 24, {}, pixels);
}

struct Picture {
  int number;
  std::vector<uint8_t> bytes;
};

std::vector<Picture> drawAll() {
  std::vector<Picture> pictures;
  for (const SheetStyle& style : Sheets) pictures.push_back({style.number, drawSheet(style)});
  pictures.push_back({4028, drawMarkers()});
  return pictures;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

std::string source(const std::vector<Picture>& pictures) {
  std::string text = "// Written by tolvane_draw_pictures; do not edit.\n#include \"graphics/views.h\"\n\nnamespace tolvane {\nnamespace {\n";
  for (const Picture& picture : pictures) {
    text += "constexpr uint8_t Picture" + std::to_string(picture.number) + "[] = {";
    for (size_t i = 0; i < picture.bytes.size(); ++i) {
      if (i % 32 == 0) text += "\n";
      text += std::to_string(picture.bytes[i]) + ",";
    }
    text += "\n};\n";
  }
  text += "}  // namespace\n\nstd::span<const uint8_t> builtinPictureFile(int number) {\n  switch (number) {\n";
  for (const Picture& picture : pictures)
    text += "    case " + std::to_string(picture.number) + ": return Picture" + std::to_string(picture.number) + ";\n";
  text += "    default: return {};\n  }\n}\n\n}  // namespace tolvane\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Picture> pictures = drawAll();
  if (argc == 3 && std::strcmp(argv[1], "--bmp") == 0) {
    for (const Picture& picture : pictures) {
      std::string path = std::string(argv[2]) + "/" + std::to_string(picture.number) + ".bmp";
      if (!writeFile(path, std::string(picture.bytes.begin(), picture.bytes.end()))) {
        std::fprintf(stderr, "tolvane_draw_pictures: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: tolvane_draw_pictures OUT.cpp | --bmp FOLDER\n");
    return 2;
  }
  if (!writeFile(argv[1], source(pictures))) {
    std::fprintf(stderr, "tolvane_draw_pictures: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
