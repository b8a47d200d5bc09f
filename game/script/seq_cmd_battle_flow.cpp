// Group 61: the battle flow run from the battle scripts. The step after a battle, the phase,
// pack requests and loads (a load made from the installed copy is made again from the disc
// when the copy fails), the battle's objects, the roster of everyone who takes part (players,
// tag partners, extra members) and its walk, the battle state's mode words, frame counts as
// clock digits and the random seed.
#include "battle/battle_flow.h"
#include "battle/battle_outcome.h"
#include "battle/battle_packs.h"
#include "battle/battle_pause.h"
#include "battle/battle_setup.h"
#include "battle/battle_state.h"
#include "battle/battle_teams.h"
#include "battle/mode3_result_step.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "core/spine/game_records.h"
#include "fighters/chr_placement.h"
#include "fighters/frames_clock.h"
#include "fighters/stage_col_ray.h"
#include "files/pack_reader.h"
#include "gamedata/gd_tables.h"
#include "script/seq_commands.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "shared/fighter_object.h"
#include "sound/movie_player.h"

namespace {

int32_t op_int(const uint32_t* operand) { return SeqInt(operand); }

// Byte 2: the variant a selector form asks for.
uint32_t selector_of(const uint32_t* pc) { return (*pc >> 16) & 0xFF; }

// ---- the roster

BattleRoster& roster() { return GameBattle.roster; }

constexpr RosterEntry kClearedEntry = {};

// Entry i of the build; an index outside the entries built reads as a cleared entry.
const RosterEntry& roster_entry(int32_t i) {
  const int32_t built = roster().count < kBattleRosterEntries ? roster().count : kBattleRosterEntries;
  return i >= 0 && i < built ? roster().entries[i] : kClearedEntry;
}

const RosterEntry& current_entry() { return roster_entry(roster().cursor); }

// One more taker, while the table has room: a build of more than twelve stops at twelve.
void roster_append(int16_t character, int32_t costume, int32_t player, uint8_t partner, int32_t extra) {
  BattleRoster& r = roster();
  if (r.count >= kBattleRosterEntries) return;
  RosterEntry& e = r.entries[r.count++];
  e.character = character;
  e.costume = static_cast<uint8_t>(costume);
  e.player = static_cast<uint8_t>(player);
  e.partner = partner;
  e.extra = extra;
}

int32_t roster_build() {
  BattleRoster& r = roster();
  r.count = 0;
  r.cursor = 0;
  memset(r.entries, 0, sizeof r.entries);
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    const PlayerEntry& pe = GamePlayerEntries.entries[p];
    if (pe.character == 0) continue;
    roster_append(static_cast<int16_t>(pe.character), pe.form & 0xFF, p, 0, -1);
    if (pe.partner != 0) {
      roster_append(static_cast<int16_t>(pe.partner), GdClampCostume(pe.partner, pe.form), p, 1, -1);
    }
    for (int32_t j = 0; j < kPlayerAltCharacters; ++j) {
      const int32_t member = pe.alt_characters[j];
      if (member != 0) roster_append(static_cast<int16_t>(member), GdClampCostume(member, pe.form), p, 0, j);
    }
  }
  return r.count;
}

enum RosterWalk : uint32_t { kBuild = 0, kCurrent = 1, kNext = 2 };

uint32_t* roster_walk(const SeqCmd& cmd) {
  BattleRoster& r = roster();
  SeqThread* t = cmd.thread;
  switch (selector_of(cmd.pc)) {
    case kBuild:
      SeqSetResult(t, static_cast<uint32_t>(roster_build()));
      break;
    case kCurrent: {
      const bool within = r.count != 0 && r.cursor < r.count;
      t->r[kSeqResult] = within ? static_cast<uint32_t>(r.cursor) : 0xFFFFFFFFu;
      t->r[kSeqCondition] = within ? 1 : 0;
      break;
    }
    case kNext:
      ++r.cursor;
      break;
    default: {
      // Differs: whether the next entry is another character or costume than the reference.
      uint32_t differs = 1;
      if (r.cursor + 1 < r.count) {
        const RosterEntry& next = roster_entry(r.cursor + 1);
        const RosterEntry& reference = roster_entry(r.words[0]);
        differs = next.character == reference.character && next.costume == reference.costume ? 0 : 1;
      }
      t->r[kSeqCondition] = differs;
      break;
    }
  }
  return cmd.pc + 1;
}

uint32_t* roster_word(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const uint32_t selector = selector_of(cmd.pc);
  int32_t& word = roster().words[(selector & 0x10) != 0 ? 1 : 0];
  if ((selector & 0x0F) != 0) word = op_int(o.op[0]);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(word));
  return o.next;
}

// The player entry a command names: a negative player is the current roster entry's; the
// index must name one of the four entries.
int32_t player_of(const SeqCmd& cmd, int32_t player) {
  if (player < 0) player = current_entry().player;
  if (player >= kPlayerEntries) SeqFatal(cmd.context, cmd.pc, "player outside 0-3");
  return player;
}

// ---- packs

enum : uint32_t { kReadFailed = 0x40, kCopyBroken = 0x100 };
constexpr uint32_t kFlagSet = 1, kFlagBroken = 0xFFFFFFFEu;  // -2

struct PackAsk {
  int32_t kind, id, variant, flags;
};

int32_t load(const PackAsk& a) { return BtlLoadPackWait(a.kind, a.id, a.variant, a.flags); }

// A load the installed copy serves is made once more from the disc when the copy failed
// under it (the copy's flag turned away from 1): the side flags say so and the copy is not
// used again.
int32_t guarded_load(const PackAsk& a) {
  if (OptionsGetWord() != kFlagSet || InstalledUseGet() != 1) return load(a);
  const int32_t result = load(a);
  const uint32_t status = OptionsGetWord();
  if (status == kFlagSet) return result;
  GameBattle.side_flags |= status == kFlagBroken ? kReadFailed | kCopyBroken : kReadFailed;
  OptionsSetWord(0);
  InstalledUseSet(0);
  return load(a);
}

PackAsk pack_ask(const SeqOperands<4>& o) {
  return {op_int(o.op[0]), op_int(o.op[1]), op_int(o.op[2]), op_int(o.op[3])};
}

uint32_t* pack_request(const SeqCmd& cmd) {
  SeqOperands<4> o(cmd);
  const PackAsk a = pack_ask(o);
  BtlPreloadPack(a.kind, a.id, a.variant, a.flags);
  return o.next;
}

uint32_t* pack_load(const SeqCmd& cmd) {
  SeqOperands<4> o(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(guarded_load(pack_ask(o))));
  return o.next;
}

// The character a player's pack command means: the entry's own, or, when the current roster
// entry is a partner or an extra member, that one of the entry's (whichever player B names).
// False for an empty entry.
struct PlayerPack {
  int32_t player;
  PackAsk ask;
};
bool resolve_character(const SeqCmd& cmd, const SeqOperands<4>& o, PlayerPack* out) {
  const int32_t p = player_of(cmd, op_int(o.op[1]));
  const PlayerEntry& pe = GamePlayerEntries.entries[p];
  if (pe.character == 0) return false;
  const int32_t costume = op_int(o.op[2]);
  int32_t character = pe.character;
  const RosterEntry& e = current_entry();
  if (e.partner != 0) character = pe.partner;
  if (e.extra >= 0) {
    if (e.extra >= kPlayerAltCharacters) SeqFatal(cmd.context, cmd.pc, "extra member outside 0-3");
    character = pe.alt_characters[e.extra];
  }
  *out = {p, {op_int(o.op[0]), character, costume < 0 ? pe.form : costume, op_int(o.op[3])}};
  return true;
}

uint32_t* player_pack_request(const SeqCmd& cmd) {
  SeqOperands<4> o(cmd);
  PlayerPack pack;
  if (!resolve_character(cmd, o, &pack)) {
    cmd.thread->r[kSeqResult] = 0;
    return o.next;
  }
  BtlPreloadPack(pack.ask.kind, pack.ask.id, pack.ask.variant, pack.ask.flags);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(pack.ask.id);
  return o.next;
}

constexpr int32_t kPackageKind = 6;

uint32_t* player_pack_load(const SeqCmd& cmd) {
  SeqOperands<4> o(cmd);
  PlayerPack pack;
  if (!resolve_character(cmd, o, &pack)) return o.next;
  if (pack.ask.kind == kPackageKind && BtlPlayerHasPackage(pack.player) == 0) {
    SeqSetResult(cmd.thread, 0);
    return o.next;
  }
  SeqSetResult(cmd.thread, static_cast<uint32_t>(guarded_load(pack.ask)));
  return o.next;
}

// ---- the battle's objects and words

uint32_t* setup_step(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  int32_t kind = op_int(o.op[0]), player = op_int(o.op[1]), extra = -1;
  if (player < 0) {
    const RosterEntry& e = current_entry();
    player = e.player;
    if (e.partner != 0) kind = kSetupPartner;
    extra = e.extra;
  }
  BtlSetupStep(kind, player, extra);
  return o.next;
}

uint32_t* fighter_to_ground(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  auto* f = SeqObject<FighterObject>(cmd, o.op[0]);
  const SdkVec3 origin = {0.0f, 0.0f, 0.0f};
  const float ground = StgColGroundHeight(&origin);
  const SdkVec3 point = {0.0f, ground, 0.0f};
  ChrPlaceAt(f, &point, 0, 1);
  f->floor_value = ground;
  return o.next;
}

enum BattleTest : uint32_t { kSceneIs = 1, kLoadingFlag = 8, kSetupBits = 9 };

uint32_t* battle_test(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t a = op_int(o.op[0]);
  uint32_t answer;
  switch (selector_of(cmd.pc)) {
    case kSceneIs: answer = GameBattle.scene_code == a ? 1 : 0; break;
    case kLoadingFlag: answer = GameBattle.battle_flags & kBattleFlagLoading; break;
    case kSetupBits: answer = GameBattle.setup_flags & static_cast<uint32_t>(a); break;
    default: answer = GameBattle.game_mode == a ? 1 : 0; break;
  }
  cmd.thread->r[kSeqCondition] = answer;
  return o.next;
}

uint32_t* player_present(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t p = player_of(cmd, op_int(o.op[0]));
  cmd.thread->r[kSeqCondition] = GamePlayerEntries.entries[p].character != 0 ? 1 : 0;
  return o.next;
}

// Plays the movie to its end (or a skip) on this thread; a movie that cannot be opened is
// passed over. The sound player and its packs are back afterwards.
uint32_t* movie_play(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  MoviePlay(op_int(o.op[0]), op_int(o.op[1]), 0);
  return o.next;
}

// Two operands read, nothing done (the stage hook that would take them is empty).
uint32_t* consumed(const SeqCmd& cmd) { return SeqOperands<2>(cmd).next; }

// Frame counts as clock digits: minutes, seconds, hundredths or hours, minutes, seconds.
uint32_t* clock_digit(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  int32_t digits[3];
  if (SeqSubOf(cmd.pc) == 21) {
    FramesToClock(op_int(o.op[0]), &digits[0], &digits[1], &digits[2]);
  } else {
    FramesToHms(op_int(o.op[0]), &digits[0], &digits[1], &digits[2]);
  }
  const uint32_t selector = selector_of(cmd.pc);
  cmd.thread->r[kSeqResult] = selector < 3 ? static_cast<uint32_t>(digits[selector]) : 0;
  return o.next;
}

// The mode-3 contest's result step; its operand is read and not used.
uint32_t* session_step(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(BtlMode3ResultStep()));
  return o.next;
}

uint32_t* set_phase(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  BtlSetPhase(op_int(o.op[0]));
  return o.next;
}

// No operand (arg: which call).
enum NoOperand : uint8_t { kDecideNext, kPauseStep, kCostumes, kClearCounters, kSessionFlag, kTeams,
                           kSeedFromClock };

uint32_t* no_operand(const SeqCmd& cmd) {
  switch (cmd.arg) {
    case kDecideNext: SeqSetResult(cmd.thread, static_cast<uint32_t>(BtlOutcomeCode())); break;
    case kPauseStep: BtlPauseStep(); break;
    case kCostumes: BtlResolveCostumeClash(); break;
    case kClearCounters: PlayerEntriesClearCounters(); break;
    case kSessionFlag: BtlSetFlag80(); break;
    case kTeams: BtlAssignTeams(); break;
    default: MathSeedRandom(sceKernelGetSystemTimeLow()); break;
  }
  return cmd.pc + 1;
}

constexpr SeqSubRow kFlowRows[] = {
    {0, kDecideNext, no_operand},    {1, kPauseStep, no_operand},      {2, 0, pack_request},
    {3, 0, setup_step},              {4, 0, pack_load},                {5, kCostumes, no_operand},
    {6, 0, player_pack_request},     {7, 0, player_pack_load},         {8, 0, roster_word},
    {9, 0, roster_walk},             {10, 0, fighter_to_ground},       {11, 0, battle_test},
    {12, 0, player_present},         {13, 0, consumed},                {14, 0, movie_play},
    {15, 0, consumed},               {16, 0, SeqStops},                {17, 0, SeqStops},
    {18, kClearCounters, no_operand}, {19, kSessionFlag, no_operand},  {20, kTeams, no_operand},
    {21, 0, clock_digit},            {22, 0, clock_digit},             {30, 0, session_step},
    {40, 0, set_phase},              {41, kSeedFromClock, no_operand},
};
constexpr SeqSubTable kFlowTable = SeqSubTableOf(kFlowRows);

}  // namespace

extern "C" uint32_t* SeqGroupBattleFlow(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kFlowTable, context, thread, pc);
}
