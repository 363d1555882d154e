// The demo's objects stand on the codes whose descriptions tell what they are: a right click on one of them
// names it, and nothing is placed on a code that is not to be placed on a map.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "demo/demo_image.h"
#include "rom/layout.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

// Every code of a set placed in any room of the demo.
std::set<uint8_t> placedCodes(ObjectSet set) {
  std::set<uint8_t> codes;
  for (int level = 0; level < LevelCount; ++level)
    for (const DemoRoom& room : demoRooms(level))
      for (uint16_t objects : room.objects) {
        uint8_t code = set == ObjectSet::Set1 ? uint8_t(objects) : uint8_t(objects >> 8);
        if (code != NoObject) codes.insert(code);
      }
  return codes;
}

TEST(DemoObjects, StandOnCodesWhoseDescriptionsFitThem) {
  // The codes with a description of their own that the demo's art shows, and what that art is.
  const std::map<uint8_t, std::string_view> set1Named = {
      {0x0D, "fairy"}, {0x3A, "map for a dungeon"}, {0x51, "monster death"}, {0x52, "monster death"},
      {0x53, "monster death"}, {0x54, "monster death"}, {0x55, "monster death"}, {0xAE, "Ladder"}};
  const std::map<uint8_t, std::string_view> set2Named = {{0x05, "Key"},    {0x06, "Locked Door"},
                                                          {0x0B, "Dungeon Exit"}, {0x0C, "Weak wall"},
                                                          {0x11, "Stairs"}, {0x35, "Tree, Burn"}};
  for (auto [set, named] : {std::pair{ObjectSet::Set1, set1Named}, std::pair{ObjectSet::Set2, set2Named}}) {
    std::set<uint8_t> placed = placedCodes(set);
    for (auto [code, what] : named) {
      EXPECT_TRUE(placed.count(code)) << int(set) << ": " << int(code) << " is not placed";
      EXPECT_NE(objectDescription(set, code).find(what), std::string_view::npos) << int(code);
    }
    for (uint8_t code : placed) {
      std::string_view text = objectDescription(set, code);
      EXPECT_EQ(text.find("Should not be placed"), std::string_view::npos) << int(code) << ": " << text;
      // Any other code placed keeps the default text: the demo's own creatures and items.
      if (!named.count(code)) {
        EXPECT_EQ(text, UnknownObjectText) << int(set) << ": " << int(code);
      }
      EXPECT_TRUE(set == ObjectSet::Set1 ? isDemoObject1(code) : isDemoObject2(code)) << int(code);
    }
  }
}

}  // namespace

}  // namespace tolvane
