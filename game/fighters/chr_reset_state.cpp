/*
 * Brings a fighter's record back to its start values and then lets the status, meter, command and
 * model code set up their own parts. The bulk is written from tables of byte ranges, so those
 * tables depend on the record's exact layout. The kind decides how much goes: 0 clears all timed
 * states and gives up the computer player's records, while -1 clears the player's timed states and
 * the rounds won. The plain fills come first because the later calls build on the cleared record.
 */
#include "fighters/chr_reset_state.h"

#include "battle/attach/attach_status_flags.h"
#include "battle/btl_carry_over.h"
#include "battle/chr_model_param.h"
#include "battle/chr_model_values.h"
#include "battle/param_sets.h"
#include "battle/player_entries.h"
#include "files/entry_list.h"
#include "fighters/action_programs.h"
#include "fighters/chr_boost_mode.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_props.h"
#include "fighters/chr_status.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/cpu/cpu_tables.h"
#include "fighters/fighter_input.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kOne = 0x3F800000u;  // 1.0f
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Words from `first` to `last` (byte offsets in the record, both included) take `value`.
struct FieldFill {
  // Both offsets must be multiples of 4, as the fill steps a word at a time.
  uint16_t first, last;
  uint32_t value;
};

// The start values of a reset, in the record's order of meaning.
constexpr FieldFill kStartValues[] = {
    {516, 520, 0},        {532, 540, 0},        {548, 568, 0},        {572, 600, 0},
    {10920, 10948, 0},    {10952, 10996, 0},    {11000, 11000, 0},    {1276, 1276, 0},
    {1648, 1648, kOne},   {1512, 1524, kNone},  {1532, 1548, kNone},  {1552, 1644, kNone},
    {1452, 1460, 0},      {1464, 1472, 0},      {11112, 11112, 0},    {11128, 11172, 0},
    {11180, 11196, 0},    {6996, 7000, kOne},   {7004, 7008, kNone},  {11200, 11200, 0},
    {11208, 11208, 0},    {11216, 11216, 0},    {11224, 11224, 0},    {11232, 11260, 0},
    {11376, 11396, 0},    {1336, 1428, 0},      {1332, 1332, 90},     {11320, 11320, 0},
    {11328, 11328, 0},    {11324, 11324, 99},   {11332, 11336, kNone}, {724, 736, 0},
};
constexpr FieldFill kAfterBinding[] = {{11068, 11068, 0}, {11044, 11052, kNone}};
constexpr FieldFill kCarryOver[] = {{11024, 11036, 0}, {11116, 11124, 0}};
constexpr uint32_t kIdentityOffset = 5648, kListHeadOffset = 11012;

template <size_t N>
void fill(FighterObject* f, const FieldFill (&fills)[N]) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(f);
  for (const FieldFill& fill : fills) {
    // The last word is included: {516, 520} writes two words, at 516 and 520.
    for (uint32_t at = fill.first; at <= fill.last; at += 4) memcpy(bytes + at, &fill.value, 4);
  }
}

void reset_start_values(FighterObject* f) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(f);
  f->state_flags = (f->state_flags | 0x200) & ~0x400000u;
  // Bit 0 outlives the reset, which is why the table skips from 540 to 548.
  f->status[3] &= 0x1;  // +544
  fill(f, kStartValues);
  f->coin_flip = 0;
  ListInitHead(reinterpret_cast<ListLink*>(bytes + kListHeadOffset));
  float identity[16] = {};
  // Steps of 5 hit the diagonal of a 4x4 matrix: elements 0, 5, 10 and 15.
  for (int i = 0; i < 4; ++i) identity[5 * i] = 1.0f;
  memcpy(bytes + kIdentityOffset, identity, sizeof identity);
  ChrClearInput(f);
}

void take_team_presets(FighterObject* f) {
  // A fighter without a valid team keeps the presets it had.
  if (f->team < 0 || f->team >= kPlayerEntries) return;
  memcpy(f->team_presets, GamePlayerEntries.entries[f->team].team_presets, sizeof f->team_presets);
}

}  // namespace

extern "C" {

void ChrResetState(FighterObject* f, int32_t kind) {
  if (f == nullptr) return;
  reset_start_values(f);
  ChrStatusReset(f, kind);
  ChrLeaveBoostMode(f);
  ChrResetCounter(f);
  ChrSetPenaltyLevel(f, 0);
  ChrClearStatMods(f);
  ChrClearRevival(f);
  if (kind == -1) ChrClearTimedStates(f, kChrPlayerTimedStates);
  if (kind == 0) {
    ChrClearTimedStates(f, kChrAllTimedStates);
    AttachApplyStatusFlags(f, 0);
  }
  ChrVitalsReset(f, kind);
  take_team_presets(f);
  // Kind -1 also runs the status and vitals resets of kind 0, after its own, but not the release
  // of the computer player's records.
  if (kind == -1) {
    f->rounds_won = 0;
    ChrStatusReset(f, 0);
    ChrVitalsReset(f, 0);
  }
  if (kind == 0) {
    // The computer player's records go back to their pools before their words are cleared.
    CpuDestroyState(f);
    CpuAwarenessDestroy(f);
    fill(f, kCarryOver);
    BtlCarryOver(f, 2);
  }
  ChrBindCommands(f, kChrBindAll);
  ChrBindActionTable(f, -1);
  ChrTakeStageTint(f);
  ChrSaveModelValue(f);
  // Filled after the binding calls so that these words end with the values given here, whatever
  // was in them before.
  fill(f, kAfterBinding);
  if (f->model != 0) {
    // The fighter's stored colour goes to its model and, through -1, to all its props;
    // ChrPropsApplyParam skips props that are not shown.
    const uint32_t colour = f->model_colour;
    ChrSetModelParam(f, &colour);
    ChrPropsApplyParam(f, -1, &colour);
  }
}

}  // extern "C"
