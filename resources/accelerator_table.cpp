/*
 * Keeps the key and command pairs in one constant array and hands out a view of it, which stays
 * valid because the array has static storage.
 */
#include "accelerator_table.h"

#include <array>

#include "menu_resource.h"

namespace {

constexpr std::array<Accelerator, 15> accelerators = {{
    {'M', CommandSaveMap},
    {'L', CommandSaveLevel},
    {'X', CommandExit},
    {'0', 4003},
    {'C', 4004},
    {'1', 4005},
    {'2', 4006},
    {'3', 4007},
    {'4', 4008},
    {'5', 4009},
    {'6', 4010},
    {'7', 4011},
    {'8', 4012},
    {'9', 4013},
    {'O', CommandObjects},
}};

}  // namespace

std::span<const Accelerator> acceleratorTable() { return accelerators; }
