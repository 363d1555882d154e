// How long appending one 8-megabit block takes: expandRom's large pieces against the same bytes written
// four at a time. Each iteration appends to a base-length image in the temporary folder and cuts it back.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "rom/room_management.h"

using namespace tolvane;

namespace {

std::string baseImage() {
  std::string path = (std::filesystem::temp_directory_path() / "tolvane-expansion-bench.bin").string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> zeros(BaseImageEnd, 0);
  out.write(zeros.data(), std::streamsize(zeros.size()));
  return path;
}

template <class Append>
void appendBlocks(benchmark::State& state, Append append) {
  std::string path = baseImage();
  auto image = ImageFile::open(testFiles(), path);
  if (!image) {
    state.SkipWithError("the image could not be opened");
    return;
  }
  for (auto _ : state) {
    if (!append(*image)) state.SkipWithError("the block was not appended");
    state.PauseTiming();
    image->truncate(BaseImageEnd);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * ExpansionBlockSize);
  image->close();
  std::filesystem::remove(path);
}

void BM_ExpandRom(benchmark::State& state) { appendBlocks(state, [](ImageFile& image) { return expandRom(image); }); }

// The reference: the block as 0x40000 appends of the 4-byte value 0xFFFFFFFF.
void BM_ExpandInFourBytePieces(benchmark::State& state) {
  appendBlocks(state, [](ImageFile& image) {
    const std::array<uint8_t, 4> piece{0xFF, 0xFF, 0xFF, 0xFF};
    for (uint32_t i = 0; i < ExpansionBlockSize / piece.size(); ++i)
      if (!image.append(piece)) return false;
    return true;
  });
}

BENCHMARK(BM_ExpandRom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandInFourBytePieces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
