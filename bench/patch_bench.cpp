// How long making and applying a patch of a full-size image takes: the demo grown to its largest (three
// appended blocks) with rooms given space in every block, against the same image unedited; and, as the worst
// case for the search, two unrelated images of noise where nothing matches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "demo/demo_image.h"
#include "patch/patch_format.h"
#include "rom/room_management.h"

namespace tolvane {
namespace {

using Bytes = std::vector<uint8_t>;

struct ImagePair {
  Bytes source;
  Bytes target;
};

const ImagePair& editedLargestImage() {
  static const ImagePair pair = [] {
    ImagePair p;
    p.source = makeDemoImage();
    p.source.resize(expectedImageLength(MaxExpansionBlocks), 0xFF);
    p.target = p.source;
    // 300 rooms in each block, each a copy of one of the demo's rooms (they lie from 0x50000) with two cells
    // painted.
    for (uint32_t block = 1; block <= MaxExpansionBlocks; ++block)
      for (uint32_t room = 0; room < 300; ++room) {
        uint32_t at = expansionBlockStart(block) + room * RoomSpaceSize;
        uint32_t from = 0x50000 + (room * 7 + block) % 64 * RoomSpaceSize;
        std::copy_n(p.source.begin() + from, RoomSpaceSize, p.target.begin() + at);
        p.target[at + (room * block) % 176] ^= 0x21;
        p.target[at + 0x100 + (room * 3) % 352] ^= 0x12;
      }
    return p;
  }();
  return pair;
}

const ImagePair& unrelatedNoise() {
  static const ImagePair pair = [] {
    std::mt19937 random(3);
    ImagePair p{Bytes(expectedImageLength(MaxExpansionBlocks)), Bytes(expectedImageLength(MaxExpansionBlocks))};
    for (uint8_t& b : p.source) b = uint8_t(random());
    for (uint8_t& b : p.target) b = uint8_t(random());
    return p;
  }();
  return pair;
}

template <class Make>
void makePatch(benchmark::State& state, const ImagePair& pair, Make make) {
  size_t size = 0;
  for (auto _ : state) {
    PatchResult patch = make(pair.source, pair.target);
    if (!patch.bytes) state.SkipWithError(patch.error.c_str());
    size = patch.bytes ? patch.bytes->size() : 0;
  }
  state.counters["patch_bytes"] = double(size);
  state.SetBytesProcessed(int64_t(state.iterations() * pair.target.size()));
}

void BpsCreateEdited(benchmark::State& state) { makePatch(state, editedLargestImage(), createBpsPatch); }
void IpsCreateEdited(benchmark::State& state) { makePatch(state, editedLargestImage(), createIpsPatch); }
void BpsCreateNoise(benchmark::State& state) { makePatch(state, unrelatedNoise(), createBpsPatch); }

void BpsApplyEdited(benchmark::State& state) {
  const ImagePair& pair = editedLargestImage();
  Bytes patch = *createBpsPatch(pair.source, pair.target).bytes;
  for (auto _ : state) {
    PatchResult applied = applyBpsPatch(pair.source, patch);
    if (!applied.bytes || *applied.bytes != pair.target) state.SkipWithError("the patch did not give the target");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * pair.target.size()));
}

BENCHMARK(BpsCreateEdited)->Unit(benchmark::kMillisecond);
BENCHMARK(IpsCreateEdited)->Unit(benchmark::kMillisecond);
BENCHMARK(BpsCreateNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BpsApplyEdited)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane
