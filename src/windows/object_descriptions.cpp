#include "windows/tool_windows.h"

#include <array>

namespace tolvane {

namespace {

struct Description {
  uint8_t code;
  std::string_view text;
};

// Texts that serve several codes.
constexpr std::string_view NothingText = "Nothing.";
constexpr std::string_view MonsterDeathText = "A monster death object that leaves random items.";
constexpr std::string_view FireballText = "A fireball. (Should not be placed on a map.)";
// Set 2 codes that come in pairs of one kind; what the objects are is not known, only that the two read alike.
constexpr std::string_view Pair47Text = "One of the pair 47 and 48, which read alike; nothing more is known of them.";
constexpr std::string_view Pair63Text = "One of the pair 63 and 75, which read alike; nothing more is known of them.";
constexpr std::string_view Pair7BText = "One of the pair 7B and 7C, which read alike; nothing more is known of them.";

// The codes of each set that have a text of their own; every other code reads UnknownObjectText. A newly
// known object is one more line here.
constexpr Description set1Descriptions[] = {
    {0x00, "The players character. (Should not be placed on a map.)"},
    {0x04, "A fired arrow. (Should not be placed on a map.)"},
    {0x0D, "A fairy that disappears after a while."},
    {0x2D, FireballText},
    {0x3A, "The map for a dungeon."},
    {0x51, MonsterDeathText},
    {0x52, MonsterDeathText},
    {0x53, MonsterDeathText},
    {0x54, MonsterDeathText},
    {0x55, MonsterDeathText},
    {0x56, FireballText},
    {0x67, "A set of bombs that can be taken by the boomerang, and uses a switch to prevent regenerating."},
    {0xAE, "Ladder."},
    {0xFF, NothingText},
};

constexpr Description set2Descriptions[] = {
    {0x05, "Item: Key, Screen Clear."},
    {0x06, "DGN Object: Locked Door, Top, Key."},
    {0x0B, "Dungeon Exit "},
    {0x0C, "DGN Object: Weak wall, Top, Bomb"},
    {0x11, "Dungeon Stairs: To 0,8 (Level 1,3,4)"},
    {0x35, "Object: Tree, Burn, make path."},
    {0x47, Pair47Text},
    {0x48, Pair47Text},
    {0x63, Pair63Text},
    {0x75, Pair63Text},
    {0x7B, Pair7BText},
    {0x7C, Pair7BText},
    {0xFF, NothingText},
};

using DescriptionTable = std::array<std::string_view, 256>;

template <size_t N>
constexpr DescriptionTable makeTable(const Description (&known)[N]) {
  DescriptionTable table{};
  table.fill(UnknownObjectText);
  for (const Description& entry : known) table[entry.code] = entry.text;
  return table;
}

constexpr DescriptionTable set1Table = makeTable(set1Descriptions);
constexpr DescriptionTable set2Table = makeTable(set2Descriptions);

// Every text must fit "%02X: %s" in the 255-byte box buffer with its terminator, and two of them the 512-byte one.
constexpr bool textsFit(const DescriptionTable& table) {
  for (std::string_view text : table)
    if (text.empty() || text.size() > 250) return false;
  return true;
}
static_assert(textsFit(set1Table) && textsFit(set2Table));

}  // namespace

std::string_view objectDescription(ObjectSet set, uint8_t code) {
  return set == ObjectSet::Set1 ? set1Table[code] : set2Table[code];
}

std::string objectCodeText(ObjectSet set, uint8_t code) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string text{digits[code >> 4], digits[code & 0x0F], ':', ' '};
  text += objectDescription(set, code);
  return text;
}

}  // namespace tolvane
