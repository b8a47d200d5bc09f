/*
 * Records an online match from its start to its result and passes its ticks on to a live relay.
 * The beginning of a match resets the playback state, builds the first controller block and then
 * opens the recording, which copies that block, so this order matters. While the match runs, ticks
 * go to the relay in order as their inputs are confirmed. At the end the remaining ticks are sent
 * first, and only then is the recording closed and moved to the last match, or dropped. A rematch
 * reuses the set-up captured for the first match.
 */
#include <cstdlib>
#include <iostream>

#include "game_values.h"
#include "kelprun/env.h"
#include "guest_words.h"
#include "kelprun/guest_memory.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/determinism/determinism.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/replay/replay_links.h"
#include "talvok/replay_format/replay_file.h"
#include "tick_stream.h"

namespace talvok {
namespace {

namespace w = replay_words;
using kelprun::GuestMemory;

// A value of 1 to 4 bytes placed at a byte offset in the block, low byte first. The entry {67, 2,
// 0x0314} puts 0x14 at 67 and 0x03 at 68.
struct NeutralValue {
  u32 offset;
  u32 width;
  u32 value;
};
// The first controller block of an online stream: the pad area at rest.
constexpr NeutralValue kNeutralBlock[] = {
    {16, 2, 0x8080},      {56, 4, 0xFFFFFFFF},  {67, 2, 0x0314},      {69, 1, 3},           {70, 2, 0x0303},
    {100, 2, 0xFFFF},     {106, 2, 0xFFFF},     {210, 2, 0xFFFF},     {314, 2, 0xFFFF},     {472, 4, 0xFFFFFFFF},
    {536, 4, 0xFFFFFFFF}, {600, 4, 0xFFFFFFFF}, {664, 4, 0xFFFFFFFF}, {764, 4, 0xFFFFFFFF}, {780, 4, 0x05140102},
    {788, 4, 0x05140102}, {792, 1, 8}};

ControllerBlock neutral_block(const GuestMemory& memory) {
  // Bytes that no table entry covers stay zero.
  ControllerBlock block{};
  for (const NeutralValue& v : kNeutralBlock) {
    for (u32 i = 0; i < v.width; ++i) block[v.offset + i] = static_cast<kelprun::u8>(v.value >> (8 * i));
  }
  for (u32 at = 0; at + 4 <= kControllerBlockBytes; at += 4) {
    const u32 word = guest_word(memory, w::kPadArea + at);
    // Words that hold RAM pointers now are copied over the neutral ones, because the finished
    // block is written back to the pad area and zeros there would destroy the game's pointers.
    if (!w::is_ram_pointer(word)) continue;
    for (u32 i = 0; i < 4; ++i) block[at + i] = static_cast<kelprun::u8>(word >> (8 * i));
  }
  return block;
}

ReplayData online_setup(const GuestMemory& memory, u32 seed) {
  ReplayData d;
  d.build = build_identification();
  d.recorded = local_time_stamp();
  d.rate = sixty_hz_active() ? 60 : 30;
  d.mode = guest_word(memory, w::kModeWord);
  d.stage = guest_word(memory, w::kStageWord);
  d.seed = seed;
  d.first_random = seed;
  d.has_first_random = true;
  d.phase = static_cast<i32>(sixty_hz_frame_parity());
  record_setup_memory(memory, d);
  record_fighter_setup(memory, d);
  // This replaces the flags just read from the player entries, so it must follow
  // record_fighter_setup. Every slot with a character counts as a person in an online match.
  for (std::size_t i = 0; i < kReplaySlots; ++i) d.human[i] = d.characters[i] != 0;
  const auto& links = replay_links();
  d.origin = links.lobby_ranked_match && links.lobby_ranked_match() ? "ONLINE_RANKED" : "ONLINE_CASUAL";
  for (u32 side = 0; side < 2; ++side) {
    SideCard card;
    // A side without a card keeps its empty name and rank.
    if (links.online_side_card && links.online_side_card(side, card)) {
      d.side_names[side] = card.name;
      d.side_ranks[side] = card.rank_title;
    }
  }
  return d;
}

void start_live_relay(ReplayModuleState& s) {
  // Cleared before the early return, so a match without a lobby record never goes on with the
  // relay of the match before it.
  s.relay_started = false;
  s.relay_next_tick = 0;
  const auto& links = replay_links();
  LiveMatchInfo info;
  std::string id;
  if (!links.lobby_live_match_record || !links.lobby_live_match_record(id, info)) return;
  // The header is a copy, so emptying its inputs and check words leaves the recording untouched.
  ReplayData header = s.online_recording;
  header.inputs.clear();
  header.check_words.clear();
  header.ticks = 0;
  // How long each fighter was in play is known only at the end, so the header takes every slot
  // with a character as present.
  for (std::size_t i = 0; i < kReplaySlots; ++i) header.present[i] = header.characters[i] != 0;
  info.characters = {header.fighter_names[0], header.fighter_names[1]};
  info.stage = header.stage;
  if (links.relay_game_begin) links.relay_game_begin(id, info, replay_file_text(header));
  s.relay_started = true;
}

}  // namespace

void begin_online_recording(GuestMemory& memory, u32 seed, bool rematch) {
  ReplayModuleState& s = replay_state();
  s.online_in_play_bits.clear();
  if (!rematch) {
    ReplayData d = online_setup(memory, seed);
    d.controller_blocks = s.played.controller_blocks;
    // The template is copied before `d` is moved away. Its controller blocks are dropped because
    // each match brings its own.
    s.online_template = d;
    s.online_template.controller_blocks.clear();
    s.online_recording = std::move(d);
    s.online_recording_active = true;
    start_live_relay(s);
    return;
  }
  // The set-up memory, characters, names and origin come from the first match. Only the time,
  // seed, phase, fighter memory and controller blocks are taken anew.
  ReplayData d = s.online_template;
  d.recorded = local_time_stamp();
  d.start = 1;
  d.seed = seed;
  d.first_random = seed;
  d.has_first_random = true;
  d.phase = static_cast<i32>(sixty_hz_frame_parity());
  record_fighter_memory(memory, d);
  d.controller_blocks = s.played.controller_blocks;
  s.online_recording = std::move(d);
  // The template has a build text only after a first match has filled it, so a rematch with
  // nothing to build on is not recorded.
  s.online_recording_active = !s.online_template.build.empty();
  if (s.online_recording_active) start_live_relay(s);
}

void relay_confirmed_ticks(bool final) {
  ReplayModuleState& s = replay_state();
  if (!s.relay_started || !s.online_recording_active) return;
  const auto& links = replay_links();
  const ReplayData& d = s.online_recording;
  for (u64 b = s.relay_next_tick; b < d.inputs.size(); ++b) {
    // Stopping at the first tick that is current or unconfirmed, instead of skipping it, keeps the
    // relayed ticks free of gaps. With next tick 10, current tick 14 and tick 12 unconfirmed, 10
    // and 11 are sent and 12 is tried on the next call. The final call sends everything that is
    // left.
    if (!final && (b >= s.tick || (links.tick_inputs_confirmed && !links.tick_inputs_confirmed(b)))) break;
    SpectateTick tick;
    for (u32 slot = 0; slot < 4; ++slot) {
      // One bit for each slot with input: slots 0 and 1 give 3.
      if (d.inputs.presence[b][slot] != 0) tick.slots |= 1u << slot;
    }
    tick.inputs = d.inputs.inputs[b];
    const auto checks = d.check_words.find(b);
    if (checks != d.check_words.end()) {
      tick.has_checks = true;
      tick.checks = checks->second;
    }
    if (links.relay_tick) links.relay_tick(b, tick);
    // Moved on after each tick, so no tick is sent twice and the value also serves as the tick
    // count at the end of the game.
    s.relay_next_tick = static_cast<u32>(b + 1);
  }
}

void finish_online_recording() {
  ReplayModuleState& s = replay_state();
  const auto& links = replay_links();
  if (s.relay_started) {
    // This must come before the active flag is cleared below, since sending ticks does nothing
    // once the recording is inactive.
    relay_confirmed_ticks(true);
    if (links.relay_game_over) links.relay_game_over(s.relay_next_tick);
    s.relay_started = false;
  }
  if (!s.online_recording_active) return;
  s.online_recording_active = false;
  ReplayData& d = s.online_recording;
  // A match without a result, a stopped one or one without inputs is thrown away, and the match
  // held from before stays available.
  if (!s.decided || s.player_state == PlayerState::Stopped || d.inputs.empty()) {
    d = ReplayData{};
    return;
  }
  d.ticks = static_cast<u32>(d.inputs.size());
  // The decided tick is kept inside the recording: with 1800 ticks and a decision at 1805 it
  // becomes 1799. The inputs are known not to be empty here, so the subtraction cannot wrap.
  d.decided = static_cast<u32>(std::min<u64>(d.ticks - 1, s.online_decided_tick));
  d.winner = s.online_winner;
  d.rounds = rounds_tracker().match_rounds_to_win;
  for (u32 slot = 0; slot < 4; ++slot) {
    std::size_t in_play = 0;
    // Each entry holds one bit per slot. A slot needs at least 10 entries with its bit set to
    // count as present, so a fighter seen in play only briefly is left out.
    for (kelprun::u8 bits : s.online_in_play_bits) in_play += (bits >> slot) & 1;
    d.present[slot] = in_play >= 10;
  }
  s.last_match = std::move(d);
  // A moved-from object has no dependable contents, so it is set back to a fresh one.
  d = ReplayData{};
  s.last_match_held = true;
  s.last_match_saved = false;
  std::cout << "[replay] online match recorded: " << s.last_match.ticks << " ticks, decided at "
            << s.last_match.decided << ", winner " << s.last_match.winner << ", " << s.last_match.origin << " (frame "
            << gpu_frame_number() << ")\n";
  if (s.autosave) save_match_replay();
}

void online_versus_begin(GuestMemory& memory, u32 seed, bool rematch) {
  ReplayModuleState& s = replay_state();
  s.decided = false;
  s.finish_countdown = 0;
  // Only a rematch winds the tick and slot counters back here; a first match goes on with the
  // values it finds.
  if (rematch) {
    s.tick = 0;
    s.slots_seen = 0;
    s.pad_code_runs = 0;
    s.last_input_frame = gpu_frame_number();
    s.in_play_ticks = {};
    s.fighter_stack.clear();
    reset_live_pad_block();
  }
  s.online = true;
  s.online_over_handled = false;
  s.online_decided_tick = 0;
  s.post_match_open = false;
  s.post_match_choice = 0;
  s.online_winner = -1;
  s.player_state = PlayerState::Playing;
  s.recording = false;
  s.checks = 0;
  s.different = 0;
  s.player_message.clear();
  s.pending_checks.clear();
  ReplayData& p = s.played;
  // Starting from an empty replay keeps inputs and blocks of an earlier playback out of this
  // match.
  p = ReplayData{};
  s.played_path = "online-versus";
  p.rate = sixty_hz_active() ? 60 : 30;
  p.mode = 6;
  p.stage = guest_word(memory, w::kStageWord);
  p.seed = seed;
  p.first_random = seed;
  p.has_first_random = true;
  p.phase = 0;
  const std::string ticks(kelprun::env_text("TALVOK_NETPLAY_TICKS"));
  // Text that does not begin with a number gives 0 ticks.
  if (!ticks.empty()) p.ticks = static_cast<u32>(std::strtoul(ticks.c_str(), nullptr, 10));
  for (u32 n = 0; n < 4; ++n) {
    u32 character = guest_word(memory, w::kPlayerEntries + w::kPlayerEntryBytes * n + 8);
    if (character > 96) character = 0;
    p.characters[n] = character;
    p.fighter_names[n] = character_short_name(character);
  }
  // The same block is stored as the first one of the stream and copied to the live pad area, so
  // recording and game start from equal bytes. It is built before the copy because it reads the
  // pointers still in that area.
  p.controller_blocks.push_back(neutral_block(memory));
  if (memory.in_range(w::kPadArea, kControllerBlockBytes)) memory.copy_in(w::kPadArea, p.controller_blocks[0]);
  force_pad_input(true, 0, 128, 128);
  const auto& host = replay_host_calls();
  s.saved_alternate_art = host.alt_art_on && host.alt_art_on();
  // This must follow the block above, because the recording copies its controller blocks from the
  // played replay.
  begin_online_recording(memory, seed, rematch);
  std::cout << "[replay] " << (rematch ? "online rematch" : "standalone online match") << " begins: stage " << p.stage
            << ", " << p.fighter_names[0] << " vs " << p.fighter_names[1] << ", " << p.rate << " Hz (frame "
            << gpu_frame_number() << ")\n";
}

}  // namespace talvok
