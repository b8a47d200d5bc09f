#pragma once
#include <optional>

#include "kelprun/types.h"
#include "talvok/input/psp_buttons.h"
#include "talvok/local_play/local_play_hooks.h"
#include "talvok/local_play/local_players.h"

// The pieces the local players' files share.
namespace talvok::local_players_detail {

// The developer automation's switches, read once at reset.
struct LocalSwitches {
  bool autopick = false;
  std::optional<kelprun::u64> mash;
};
LocalSwitches& switches();

// This machine's slot in an online battle royale (the only bit of the local mask, online,
// while the royale runs); -1 otherwise.
kelprun::i32 royale_slot(const LocalPlayers& lp);
// The team screen's script ran within the last 2 frames while its signature is loaded.
bool team_screen_seen(const LocalPlayers& lp);
// A device's answer for the first record: its input, macros, menu convention and the
// automation; the convention of port 7 alone for device -1. Counts the sample.
void device_answer(kelprun::i32 device, kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);
// The players line of the four devices.
void print_players_line(const LocalPlayers& lp);
// The title menu's mailbox step of the frame.
void title_mailbox_frame(kelprun::GuestMemory& memory);

}  // namespace talvok::local_players_detail
