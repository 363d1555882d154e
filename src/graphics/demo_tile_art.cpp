// The map tiles and object set 2 pictures of the demo image.
#include "graphics/demo_art.h"

// Holds the demo image's tile pictures as text, one entry per tile and sixteen strings of sixteen
// characters per entry, top row first. A character is a dot or a hexadecimal digit from 1 to f: in
// the second row of GrassArt the 3 stands at column 2, counted from 0. An entry is found by its
// position alone, with BlankArtRows at 0, GrassArt at 1 and FlowersArt at 2, so inserting or
// moving one renumbers those after it, and the names in the comments are not checked. A comma lost
// between two strings joins them into one row and moves the following rows up.
const ArtRows TileArtRows[TileArtCount] = {
    BlankArtRows,
    // GrassArt
    {{"................", "..3.............", ".3.3.......1....", "..........1.1...", "................",
      ".....3..........", "....3.3.........", "...........3....", "..........3.3...", "..1.............",
      ".1.1............", ".........1......", "........1.1.....", "................", "....3...........",
      "...3.3.........."}},
    // FlowersArt
    {{"................", "..d.......3.....", ".dfd.....3.3....", "..d.............", "...........d....",
      ".....3....dfd...", "....3.3....d....", "................", "..d.............", ".dfd......3.....",
      "..d......3.3....", "............d...", "....1......dfd..", "...1.1......d...", "................",
      "................"}},
    // WaterArt
    {{"5555555555555555", "5566655555555555", "5655565555555555", "5555555555566655", "5555555555655565",
      "5555555555555555", "5555555555555555", "5555666555555555", "5556555655555555", "5555555555555555",
      "5555555555556665", "5555555555565556", "5555555555555555", "5666555555555555", "6555655555555555",
      "5555555555555555"}},
    // SandArt
    {{"9999999999999999", "9989999999999999", "9999999999998999", "9999999899999999", "9999999999999999",
      "9899999999999999", "9999999999989999", "9999999999999999", "9999989999999999", "9999999999999989",
      "9999999999999999", "9989999999999999", "9999999998999999", "9999999999999999", "9999899999999899",
      "9999999999999999"}},
    // PathArt
    {{"8888888888888888", "8898888888888888", "8888888888887888", "8888888988888888", "8888888888888888",
      "8788888888888898", "8888888888888888", "8888889888888888", "8888888888888888", "8888888888788888",
      "8988888888888888", "8888888888888888", "8888878888889888", "8888888888888888", "8898888888888888",
      "8888888888888788"}},
    // TreeArt
    {{".....111111.....", "...1122222211...", "..122232222221..", ".12223332232221.", ".12222322333221.",
      "1222222222232221", "1223222222222221", "1233322223222221", "1222322233322221", ".12222222322221.",
      ".11222222222211.", "..111122221111..", "....11788711....", "......7887......", ".....778877.....",
      "....11111111...."}},
    // BushArt
    {{"................", "................", "................", "................", "......1111......",
      "....11222211....", "...1223222221...", "..122333222321..", "..122232223321..", ".12222222222221.",
      ".12232222223221.", ".12333222233321.", ".12232222223221.", "..122222222221..", "...1111111111...",
      "................"}},
    // RockArt
    {{"................", "................", "................", ".....aaaaa......", "...aabbbbbaa....",
      "..abbcccbbbba...", "..abccccbbbbaa..", ".abbccbbbbbbbba.", ".abbbbbbbbbbbba.", ".abbbbbbbbbbaba.",
      ".aabbbbbbbbabba.", "..aabbbbbbbbbaa.", "...aaaaaaaaaa1..", "....11111111....", "................",
      "................"}},
    // WallArt
    {{"ccccccccaccccccc", "bbbbbbbbabbbbbbb", "bbbbbbbbabbbbbbb", "aaaaaaaaaaaaaaaa", "cccaccccccccaccc",
      "bbbabbbbbbbbabbb", "bbbabbbbbbbbabbb", "aaaaaaaaaaaaaaaa", "ccccccccaccccccc", "bbbbbbbbabbbbbbb",
      "bbbbbbbbabbbbbbb", "aaaaaaaaaaaaaaaa", "cccaccccccccaccc", "bbbabbbbbbbbabbb", "bbbabbbbbbbbabbb",
      "aaaaaaaaaaaaaaaa"}},
    // FloorArt
    {{"...............1", "...............1", "...............1", "...............1", "...............1",
      "..2.............", "...............1", "...............1", ".........2.....1", "...............1",
      "...............1", "...............1", "....2..........1", "...............1", "...............1",
      "1111111111111111"}},
    // DoorwayArt
    {{"ccccccccaccccccc", "bbbbbbbbabbbbbbb", "bbbbeeeeeeeebbbb", "aaaeeeeeeeeeeaaa", "ccceeeeeeeeeeccc",
      "bbaeeeeeeeeeeabb", "bbaeeeeeeeeeeabb", "aaaeeeeeeeeeeaaa", "ccceeeeeeeeeeccc", "bbaeeeeeeeeeeabb",
      "bbaeeeeeeeeeeabb", "aaaeeeeeeeeeeaaa", "ccceeeeeeeeeeccc", "bbaeeeeeeeeeeabb", "bbaeeeeeeeeeeabb",
      "aaaeeeeeeeeeeaaa"}},
    // StairsArt
    {{"aaaaaaaaaaaaaaaa", "acccccccccccccca", "abbbbbbbbbbbbbba", "aaaaaaaaaaaaaaaa", "aaccccccccccccaa",
      "aabbbbbbbbbbbbaa", "aaaaaaaaaaaaaaaa", "aaaccccccccccaaa", "aaabbbbbbbbbbaaa", "aaaaaaaaaaaaaaaa",
      "aaaaccccccccaaaa", "aaaabbbbbbbbaaaa", "aaaaaaaaaaaaaaaa", "aaaaaeeeeeeaaaaa", "aaaaeeeeeeeeaaaa",
      "aaaaaaaaaaaaaaaa"}},
    // BridgeArt
    {{"7777777777777777", "9999999999999999", "8887888788878887", "8887888788878887", "8887888788878887",
      "8887888788878887", "8887888788878887", "8887888788878887", "8887888788878887", "8887888788878887",
      "8887888788878887", "8887888788878887", "8887888788878887", "8887888788878887", "9999999999999999",
      "7777777777777777"}},
    // CaveWallArt
    {{"7788877777888777", "7888887778888877", "8889888e78898887", "88888887e8888887", "7888887ee7888877",
      "e77777eee7777ee7", "77e8888778888e77", "7888998788899887", "7889988778888887", "7888888778888877",
      "e7888887e7777ee7", "ee77777ee8888877", "7788887e88998887", "7889888788888887", "7888887778888877",
      "e777777ee777777e"}},
    // PillarArt
    {{"................", "....aaaaaaaa....", "...acccccccca...", "...abbbbbbbba...", "....aaaaaaaa....",
      ".....acccbba....", ".....acbbbba....", ".....acbbbba....", ".....acbbbba....", ".....acbbbba....",
      ".....acbbbba....", ".....acbbbba....", "....aaaaaaaa....", "...acccccccca...", "...aaaaaaaaaa1..",
      "....11111111...."}},
    // LavaArt
    {{"ffffff9fffffffff", "fff99fffffffffff", "ff9ddf9fffff77ff", "fff99fffff7777ff", "ffffffffff777fff",
      "ff77ffffffffffff", "f7777fffff99ffff", "ff77ffffff9dd9ff", "ffffffffff99ffff", "ffffffffffffffff",
      "fff9ffff77ffffff", "ff9d9ff7777fffff", "fff9fff777ffff9f", "ffffffffffff9ddf", "f77ffffffffff9ff",
      "ffffffffffffffff"}},
    // EntranceArt
    {{"................", "....aaaaaaa.....", "..aabbbbbbbaa...", ".abbcccbbbbbba..", ".abcceeeeeebbba.",
      "abbceeeeeeeebbba", "abbeeeeeeeeeebba", "abeeeeeeeeeeeeba", "abeeeeeeeeeeeeba", "abeeeeeeeeeeeeba",
      "abeeeeeeeeeeeeba", "abeeeeeeeeeeeeba", "abeeeeeeeeeeeeba", "aaeeeeeeeeeeeeaa", ".1eeeeeeeeeeee1.",
      "..111111111111.."}},
    // StairsDownArt
    {{"aaaaaaaaaaaaaaaa", "acccccccccccccca", "acbbbbbbbbbbbbca", "acaaaaaaaaaaaaca", "acaccccccccccaca",
      "acabbbbbbbbbbaca", "acaaaaaaaaaaaaca", "acaaccccccccaaca", "acaabbbbbbbbaaca", "acaaaaaaaaaaaaca",
      "acaaaccccccaaaca", "acaaabbbbbbaaaca", "acaaaaaaaaaaaaca", "acaaaaeeeeaaaaca", "acccccccccccccca",
      "aaaaaaaaaaaaaaaa"}},
    // LockedDoorArt
    {{"ccccccccaccccccc", "bbbbbbbbabbbbbbb", "bbb77777777777bb", "aa7888788878887a", "cc7888788878887c",
      "bb7888788878887b", "bb7888788878887b", "aa7888788878887a", "cc78887fff78887c", "bb78887fef78887b",
      "bb78887fef78887b", "aa788878e878887a", "cc7888788878887c", "bb7888788878887b", "bb7777777777777b",
      "aaaaaaaaaaaaaaaa"}},
    // SwitchArt
    {{"................", "................", "................", "...aaaaaaaaaa...", "...acccccccca...",
      "...acbbbbbbca...", "...acbbffbbca...", "...acbffffbca...", "...acbffffbca...", "...acbbffbbca...",
      "...acbbbbbbca...", "...acccccccca...", "...aaaaaaaaaa1..", "....1111111111..", "................",
      "................"}},
    // ChestArt
    {{"................", "................", "................", "...7777777777...", "..788888888887..",
      "..789999999987..", "..788888888887..", "..777777ff7777..", "..78888fef88887.", "..78888fef8887..",
      "..788888ff88887.", "..788888888887..", "..788888888887..", "..777777777777..", "...1111111111...",
      "................"}},
    // SignArt
    {{"................", "................", ".77777777777777.", ".79999999999997.", ".79777977977797.",
      ".79999999999997.", ".79777797779997.", ".79999999999997.", ".77777777777777.", "......7887......",
      "......7887......", "......7887......", "......7887......", ".....178871.....", "......1111......",
      "................"}},
};
