/*
 * Looks an id up in a fixed one-way table: 1 gives 23 but 23 gives 84, so a partner's own partner
 * may be someone else.
 */
#include "fighters/chr_buddy.h"

namespace {

struct Buddy {
  int32_t id, partner;
};

constexpr Buddy kBuddies[] = {{1, 23},  {2, 28},  {3, 46},  {4, 24},  {5, 25},  {6, 26},  {23, 84},
                              {27, 76}, {30, 47}, {31, 51}, {36, 48}, {37, 49}, {40, 45}, {44, 58},
                              {50, 35}, {56, 67}, {57, 68}, {58, 69}, {63, 80}, {64, 70}, {66, 1}};

}  // namespace

extern "C" int32_t ChrGetBuddyCharId(int32_t id) {
  for (const Buddy& b : kBuddies) {
    if (b.id == id) return b.partner;
  }
  return 0;
}
