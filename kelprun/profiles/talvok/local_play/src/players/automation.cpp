// The developer automation: online select screens picked by themselves
// (TALVOK_DEV_ROYALE_AUTOPICK) and battles mashed by a fixed table (TALVOK_DEV_MASH).
#include "local_context.h"
#include "players/players_internal.h"
#include "talvok/ctrl/controller.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;
using namespace local_players_detail;

namespace {

// Row c mod 6, column (d / 14) mod 4; 0 presses nothing.
constexpr u32 kMashTable[6][4] = {
    {kPspSquare, kPspSquare, kPspSquare, kPspTriangle},  {kPspSquare, kPspSquare, kPspCircle, 0},
    {kPspSquare, kPspTriangle, kPspTriangle, 0},      {kPspCross, kPspSquare, kPspSquare, kPspTriangle},
    {kPspTriangle, kPspSquare, kPspSquare, kPspCircle},  {kPspSquare, kPspSquare, kPspSquare, kPspSquare},
};

void autopick(const LocalPlayers& lp, u64 frame, u32& buttons, u8& x) {
  const i32 slot = royale_slot(lp);
  const u64 s = slot < 0 ? 0 : static_cast<u64>(slot);
  if (team_screen_seen(lp)) {
    // Slot 0, or no royale slot at all, may start at once; the others wait until their own pass is
    // made and team_passes is idle again.
    const bool ready = slot < 1 || (lp.team_passed[s] && lp.team_state == 0);
    // Two frames in thirty, so the button is let go between presses.
    if (ready && frame % 30 < 2) buttons |= kPspStart;
    return;
  }
  // Slot s gets 3 * (s + 1) pushes to the right, one in every ten frames of a window of 30 * (s +
  // 1) frames: slot 0 moves three times, slot 2 nine times.
  const u64 start = lp.pick_frame + 20;
  if (frame >= start && frame < start + 30 * (s + 1)) {
    if ((frame - start) % 10 < 2) x = 255;
  } else if (frame % 30 < 2) {
    buttons |= kPspCircle;
  }
}

void mash(u64 m, u64 frame, u32& buttons, u8& x, u8& y) {
  // The input follows from m and the frame alone. Frame 270 with m = 1 gives d = 30 and c = 2 + 7
  // = 9: row 3, column 2, so Square is pressed.
  const u64 d = frame % 120;
  const u64 c = frame / 120 + 7 * m;
  // Frames 0 to 55 of each 120 hold four button presses; the rest moves the stick only.
  if (d > 55) {
    x = c % 2 == 1 ? 26 : 230;
    if (c % 3 == 0) y = 30;
  } else if (d % 14 < 4) {
    buttons |= kMashTable[c % 6][(d / 14) % 4];
  }
}

}  // namespace

void local_developer_automation(u32& buttons, u8& x, u8& y) {
  const LocalSwitches& on = switches();
  if (!on.autopick && !on.mash) return;
  const LocalPlayers& lp = local_players();
  const u64 frame = local_context::frame();
  const bool routine = pad_routine_running();
  const bool ticking = local_context::replay_tick() >= 0;
  // Picking needs menus, mashing needs a running fight, so the two do not act in the same call. A
  // hold from team_passes is left alone.
  if (on.autopick && lp.online && !routine && !ticking && lp.pick_slot >= 0 && lp.team_hold == 0) {
    autopick(lp, frame, buttons, x);
  }
  if (on.mash && routine && ticking) mash(*on.mash, frame, buttons, x, y);
}

}  // namespace talvok
