#pragma once
#include <array>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/local_play/local_players.h"

namespace kelprun {
class Runtime;
}

// Local players' colours in a battle royale with full one-on-one models: chosen per row of the
// game's team screen with TRIANGLE, written into the player entries each frame and into each
// local fighter's setup record at its creation, kept until the game leaves versus.
namespace talvok {

struct RoyaleColours {
  std::array<kelprun::u32, 4> chosen{};
  std::array<kelprun::i32, 4> counts{};
  kelprun::i32 row = -1;
  bool screen_shown = false;
  bool colors_on = false;
  bool screen_pattern = false;
  kelprun::u64 screen_script_frame = kNeverFrame;
};

struct RoyaleColoursView {
  bool screen_shown = false;
  kelprun::i32 row = -1;
  std::array<kelprun::u32, 4> colour{};
  std::array<kelprun::i32, 4> counts{};
};

// The one record, a plain variable for the before-call entry's inlined test.
namespace royale_colours_state {
inline RoyaleColours colours;
}
inline RoyaleColours& royale_colours() { return royale_colours_state::colours; }
void reset_royale_colours();

// The merge's reading of its full-models switch, handed over at start-up (on by default).
void set_royale_full_models(bool on);
bool royale_full_models();
// Mode 6 and the battle word negative.
bool royale_versus(const kelprun::GuestMemory& memory);

// The before-call fan-out's entry (the script machine, fighter creation); only while the team
// screen's script is loaded or a colour is chosen.
void royale_colours_watch_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);
inline void local_colours_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc) {
  const RoyaleColours& rc = royale_colours();
  if (rc.screen_pattern || rc.colors_on) royale_colours_watch_call(runtime, ctx, pc);
}
void local_colours_frame(kelprun::Runtime& runtime);
RoyaleColoursView local_colours_view();

}  // namespace talvok
