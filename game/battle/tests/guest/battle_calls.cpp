// The battle rules' entries that the tests call one at a time, with the set-ups of a field
// of fighter objects in the team lists and the float arguments and results passed as words.
#include <stdint.h>

#include "battle/attach/attach_channels.h"
#include "battle/attach/attach_custom.h"
#include "battle/attach/attach_dash.h"
#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_names.h"
#include "battle/attach/attach_slot_timers.h"
#include "battle/attach/attach_tables.h"
#include "battle/attach/attach_triggers.h"
#include "battle/battle_activity.h"
#include "battle/battle_defeat.h"
#include "battle/battle_flow.h"
#include "battle/battle_handicaps.h"
#include "battle/battle_outcome.h"
#include "battle/battle_packs.h"
#include "battle/battle_pause.h"
#include "battle/battle_phase_init.h"
#include "battle/battle_setup.h"
#include "battle/battle_teams.h"
#include "battle/btl_carry_over.h"
#include "battle/round_result.h"
#include "battle/battle_settle.h"
#include "battle/battle_state.h"
#include "battle/battle_stats.h"
#include "battle/body_push.h"
#include "battle/btl_cpu_level.h"
#include "battle/btl_gauge.h"
#include "battle/btl_score.h"
#include "battle/btl_vitals.h"
#include "battle/btl_vitals_step.h"
#include "battle/net/net_records.h"
#include "battle/net/vitals_msg.h"
#include "battle/chr_action_triggers.h"
#include "battle/chr_battle_counters.h"
#include "battle/chr_color_flash.h"
#include "battle/chr_combat_reset.h"
#include "battle/chr_combo.h"
#include "battle/chr_draw.h"
#include "battle/chr_model_values.h"
#include "battle/chr_hit_response.h"
#include "battle/chr_opponents.h"
#include "battle/chr_model_param.h"
#include "battle/chr_pair_links.h"
#include "battle/chr_signals.h"
#include "battle/chr_voices.h"
#include "battle/control_pass.h"
#include "battle/control_step.h"
#include "battle/extra_volumes.h"
#include "battle/frame_step.h"
#include "battle/motion_step.h"
#include "battle/side_flags.h"
#include "battle/side_state.h"
#include "battle/stage_records.h"
#include "battle/random_roster.h"
#include "battle/mode3_checks.h"
#include "battle/mode3_result_step.h"
#include "battle/mode3_roster.h"
#include "battle/mode3_rules.h"
#include "battle/mode3_tournament.h"
#include "fighters/chr_boost_mode.h"
#include "fighters/chr_face_data.h"
#include "fighters/chr_tag_life.h"
#include "fighters/chr_life_curve.h"
#include "gamedata/gd_levels.h"
#include "gamedata/gd_run_lists.h"
#include "gamedata/gd_setup.h"
#include "battle/goal_edge_points.h"
#include "battle/unlock_flags.h"
#include "fighters/chr_visible.h"
#include "battle/four_player_countdown.h"
#include "battle/gauge_notices.h"
#include "battle/goal_events.h"
#include "battle/goal_list.h"
#include "battle/face_anim.h"
#include "battle/face_lift.h"
#include "battle/hit_stop.h"
#include "battle/life_steal.h"
#include "fighters/chr_keeps_combo.h"
#include "fighters/chr_play_voice.h"
#include "battle/hits/launch.h"
#include "battle/hits/launch_curves.h"
#include "battle/hits/reaction_count.h"
#include "battle/hits/hit_outcome.h"
#include "battle/hits/reaction_word.h"
#include "battle/hits/guard.h"
#include "battle/hits/stage_spark.h"
#include "battle/char_info.h"
#include "battle/hits/damage_rules.h"
#include "battle/hits/hit_damage.h"
#include "battle/hits/hit_factors.h"
#include "battle/hits/resolve_hit.h"
#include "battle/hits/melee_pass.h"
#include "battle/hits/clash_pass.h"
#include "battle/hits/combo_hits.h"
#include "battle/hits/scripted_hit.h"
#include "fighters/chr_keeps_combo.h"
#include "render3d/view/battle_camera.h"
#include "battle/motion_rate.h"
#include "battle/events/event_driver.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "battle/side_state.h"
#include "battle/param_sets.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "files/file_bank.h"
#include "files/res_cache.h"
#include "core/spine/game_records.h"
#include "core/spine/pause.h"
#include "fighters/chr_status.h"
#include "fighters/hit_set.h"
#include "fighters/chr_tables.h"
#include "gamedata/gd_tables.h"
#include "gamedata/gd_mode_tables.h"
#include "fighters/stage_arena.h"
#include "guest_test.h"
#include "network/save_record.h"
#include "sdk/string.h"

extern "C" {
// 256 KiB behind MainHeap. battle_start builds the heap over the same bytes each time, so a
// pointer allocated from it before a new battle_start must not be used afterwards.
uint8_t battle_arena[1u << 18] __attribute__((aligned(64)));
// 128 KiB behind SysHeap, kept apart from battle_arena so that rebuilding the main heap in
// battle_start does not overwrite what battle_math_start has allocated here.
uint8_t battle_sys_arena[1u << 17] __attribute__((aligned(64)));
}

namespace {

// Reads the word as the float with the same bit pattern, with no numeric conversion: 0x3F800000
// gives 1.0, while the integer 1 gives a denormal of about 1.4e-45. Callers must therefore pass
// encoded floats, never plain counts.
float real(uint32_t bits) {
  float f;
  // Copying the bytes is the defined way to reinterpret them; reading the word through a float
  // pointer would break the aliasing rules and the optimiser could reorder it.
  memcpy(&f, &bits, 4);
  return f;
}

// The inverse of real: 1.0 comes back as 0x3F800000. The result keeps each bit, so a test can
// compare exactly, but negative zero and zero then differ, and an ordering test needs the word
// turned back into a float first.
uint32_t bits(float f) {
  uint32_t b;
  memcpy(&b, &f, 4);
  return b;
}

// Goes through uintptr_t because a pointer cannot be narrowed to a 32-bit integer by static_cast.
// The value is a full address only where pointers are 32 bits wide, which the tests rely on when
// they add field offsets to it.
uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

extern "C" {

// These five take nothing and return nothing; test_main calls them once each, in this order, after
// its own list.
void shot_entries(void);
void draw_entries(void);
void face_files_entries(void);
void sound_bank_entries(void);
void fuzz_loop_entries(void);

// A fresh heap, task ring, battle record and object tables.
uint32_t battle_start(void) {
  // The heap is laid out anew over the whole arena, which drops every earlier allocation at once
  // instead of freeing them one by one.
  HeapInit(&MainHeap, battle_arena, sizeof battle_arena);
  TaskInit();
  // These records and the two words after them are globals that outlive a test, so each is cleared
  // by hand; a goal event or a countdown left from an earlier run would otherwise show up in the
  // next one.
  memset(&GameBattle, 0, sizeof GameBattle);
  memset(&GameEventBlock, 0, sizeof GameEventBlock);
  memset(&GameGaugeNotices, 0, sizeof GameGaugeNotices);
  BtlFourPlayerCountdown = 0;
  GoalEventWord = 0;
  // Has to run before the first battle_add, which links and registers fighters in these tables.
  // Calling battle_start again therefore means adding the fighters again too.
  ChrTablesInit();
  // The caller gets the base address of the battle record and reaches its fields by byte offset
  // from there.
  return address_of(&GameBattle);
}

// The angle tables in a system heap of their own, for the code that reads the sine table.
uint32_t battle_math_start(void) {
  // Works on SysHeap alone and leaves MainHeap as it is. battle_start does not call this, so a
  // test whose code reads the sine table needs both calls.
  HeapInit(&SysHeap, battle_sys_arena, sizeof battle_sys_arena);
  MathInitTables();
  // Returns the table itself, not the GameMath record that holds it, so entry n is at this address
  // plus n times the entry size. The pointer is read after MathInitTables, which sets the tables
  // up.
  return address_of(GameMath.sine);
}

// The object zeroed with free status slots (and the base one) and an idle attack set, linked at the end of team list
// `team` and given the next free slot; its slot.
int32_t battle_add(FighterObject* f, int32_t team) {
  // Clearing comes first because every later step writes into the object; done any later it would
  // wipe the team, the status slots and the slot number. It also means that a test must store its
  // own fields after battle_add, not before.
  memset(f, 0, sizeof *f);
  f->team = team;
  // The status slots and the attack set each go through their own reset after the memset, so their
  // idle state is whatever those modules define and not merely zero bytes.
  ChrStatusReset(f, 0);
  HitSetReset(&f->attack_set);
  // The same team number goes into the field above and into the list link, so the two agree. It is
  // not range-checked here, so the caller must pass a team that the lists have.
  ChrTeamLink(f, team);
  ChrSlotRegister(f);
  // The slot is read back from the object after the registration has filled it in; before that
  // call the field still holds the 0 from the memset. melee_arm_volume later hands this number to
  // the attack set.
  return f->slot;
}

// The float arrives as its bit pattern, so adding 1.0 to the gauge means passing 0x3F800000. The
// wrappers that follow use the same convention: float parameters go through real, float results
// through bits, and integers and pointers pass unchanged.
void add_gauge_bits(FighterObject* f, uint32_t x) { BtlAddGauge(f, real(x)); }
// The ratio comes back encoded, so a result of one half reads 0x3F000000.
uint32_t life_ratio_bits(FighterObject* f) { return bits(BtlLifeRatio(f)); }
uint32_t char_factor_bits(FighterObject* f, int32_t kind) { return bits(ChrCharFactor(f, kind)); }
// Converts in both directions: the word x becomes the float argument, and the float result becomes
// a word again.
uint32_t move_speed_bits(FighterObject* f, uint32_t x) { return bits(BtlMoveSpeedFactor(f, real(x))); }
// Only x is an encoded float. The flags are a plain bit mask and must not be encoded, although
// both parameters have the same type and the compiler would accept them swapped.
uint32_t jump_factor_bits(FighterObject* f, uint32_t flags, uint32_t x) { return bits(BtlJumpFactor(f, flags, real(x))); }
uint32_t motion_rate_bits(FighterObject* f) { return bits(BtlMotionRate(f)); }
// Takes no fighter, so the value depends on global state that the test has to set up before the
// call.
uint32_t stage_param_bits(void) { return bits(ProgStageParam()); }
// This declaration and the next three serve the list in test_main, which takes the addresses of
// the functions; nothing here calls them.
uint32_t face_fixture(FighterObject* f, FighterObject* o);
uint32_t face_fixture_part(int32_t k);
uint32_t face_cached_anim(FighterObject* f, const void* bytes, uint32_t size);
uint32_t battle_stage(void* data, uint32_t size);
// Runs one goal handler directly, picked by its index, without going through the goal list. An
// index with no handler gives -1 and neither the condition nor the fighter is touched.
int32_t goal_run(int32_t index, GoalCondition* c, FighterObject* f) {
  const GoalHandler h = GoalHandlerOf(index);
  // The null test keeps an unknown index from becoming a call through a null pointer. A handler
  // that itself returned -1 could not be told apart from a missing one.
  return h != nullptr ? h(c, f) : -1;
}
// The fighter's set armed with one volume of the radius on its body matrix (a sphere, or a
// capsule from the centre 0.2 along X), its window open.
void melee_arm_volume(FighterObject* f, uint32_t radius, int32_t capsule) {
  // The volume hangs on the body matrix, whereas melee_hurt_sphere uses the fighter's own matrix.
  // battle_add zeroes the object and writes no matrix itself, so a test has to place the fighter
  // before it runs a hit pass.
  const auto* m = reinterpret_cast<const SdkMat4*>(f->body_matrix);
  // Both kinds of volume share this one point storage inside the fighter, so arming it again as
  // the other kind reuses the same points.
  auto* points = reinterpret_cast<SdkVec3*>(f->attack_points);
  // This choice has to match the one further down: a set initialised on the sphere storage must
  // receive a sphere, and one on the capsule storage a capsule.
  if (capsule != 0) {
    // The set is given the fighter's slot number, so the fighter must have been through battle_add
    // first. It also gets the address of time_step and not its value, so the field has to stay in
    // place while the set is in use.
    HitSetInitCapsules(&f->attack_set, 0, f->slot, &f->time_step, f->attack_capsules, points, 12);
  } else {
    HitSetInitSpheres(&f->attack_set, 0, f->slot, &f->time_step, f->attack_spheres, points, 12);
  }
  // The window starts for the action that the fighter has at this moment, so a test that wants a
  // particular action stores it before arming.
  HitSetStartWindow(&f->attack_set, f->action, 0, 0.0f, 0.0f, 10.0f);
  // The initialisation received only the slot number; the pointer to the fighter is given
  // separately here.
  HitSetSetOwner(&f->attack_set, f);
  // Both points are in the space of the matrix. The centre sits on its origin, and end matters for
  // a capsule only.
  const SdkVec3 centre = {0.0f, 0.0f, 0.0f}, end = {0.2f, 0.0f, 0.0f};
  if (capsule != 0) {
    // Both ends use the same matrix, so the capsule moves as a rigid piece with a fixed length of
    // 0.2. With a radius of 0x3F000000, which is 0.5, it covers -0.5 to 0.7 along the X axis of
    // the matrix.
    HitSetAddCapsule(&f->attack_set, m, &centre, m, &end, real(radius));
  } else {
    // The same radius of 0.5 gives a sphere from -0.5 to 0.5 along each axis, so the two shapes
    // differ only on the positive X side.
    HitSetAddSphere(&f->attack_set, m, &centre, real(radius));
  }
  // The tests are opened last, once the window, the owner and the volume are all in place, so the
  // set is complete before a melee or clash pass looks at it.
  HitSetOpenTests(&f->attack_set);
}
// The two-argument form with the shape fixed to a sphere. The array in test_main lists this one
// and not melee_arm_volume, so an entry taken from that array cannot ask for a capsule.
void melee_arm(FighterObject* f, uint32_t radius) { melee_arm_volume(f, radius, 0); }
// A hurt sphere of the radius on the fighter's own matrix.
int32_t melee_hurt_sphere(FighterObject* f, uint32_t radius) {
  // A zero offset puts the middle of the sphere on the origin of the matrix. For two fighters with
  // unscaled matrices, melee_arm and this sphere touch when the two origins are no farther apart
  // than the sum of the radii: 0.5 and 0.3 meet at up to 0.8.
  const SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  // The flags choose the matrix and the list, so a test that needs another joint or list cannot
  // use this helper. The integer result of the add call is passed on unchanged for the caller to
  // check.
  return VolAddSphereA(f, 0, &centre, kSphereOnFighterMatrix | kSphereInListA, real(radius));
}
uint32_t critical_factor_bits(FighterObject* f) { return bits(BtlCriticalFactor(f)); }
// The channel is a plain number and only value is encoded. The scaled result comes back as bits,
// so a channel that changes nothing returns the same word that was passed in.
uint32_t scale_by_channel_bits(FighterObject* f, int32_t channel, uint32_t value) {
  return bits(AttachScaleByChannel(f, channel, real(value)));
}
// Channel and mode both pass straight through as integers; only the sum is encoded.
uint32_t sum_channel_bits(FighterObject* f, int32_t channel, int32_t mode) { return bits(AttachSumChannel(f, channel, mode)); }
uint32_t status_life_bits(FighterObject* f, int32_t kind) { return bits(AttachStatusLife(f, kind)); }
// Despite the name, the result is an ordinary integer and damage is the only encoded argument. The
// null pointer and the two ones are fixed, so tests through this wrapper cover just that one
// combination of the remaining parameters.
int32_t hit_drains_bits(FighterObject* a, FighterObject* d, uint32_t word, uint32_t damage, int32_t counter) {
  return AttachApplyHitDrains(a, d, word, nullptr, real(damage), counter, 1, 1);
}
uint32_t event_damage_factor_bits(FighterObject* f) { return bits(BtlEventDamageFactor(f)); }
// Base and decay are encoded floats while hits is a plain count: three hits from 100.0 with a
// decay of 0.5 are passed as 3, 0x42C80000 and 0x3F000000. Nothing is returned, so a test reads
// the effect from the fighters.
void scripted_hit_bits(FighterObject* a, FighterObject* d, uint32_t flags, int32_t hits, uint32_t base, uint32_t decay) {
  BtlScriptedHit(a, d, flags, hits, real(base), real(decay));
}
// Sets a value and takes no fighter, so there is no result to compare; a test has to look at what
// the speed changes.
void event_motion_speed_bits(uint32_t speed) { BtlSetEventMotionSpeed(real(speed)); }
uint32_t launch_weight_scale_bits(FighterObject* f) { return bits(LaunchWeightScale(f)); }
// Here only the factor is encoded, 0x40000000 for 2.0. The result is an integer and must not be
// decoded as a float.
int32_t scale_max_life_bits(FighterObject* f, uint32_t x) { return ChrScaleMaxLife(f, real(x)); }
uint32_t life_fraction_bits(FighterObject* f) { return bits(ChrLifeFraction(f)); }
// Band, column and row go to the curve lookup without a range check here, so the caller must keep
// them within the curve.
uint32_t life_curve_point_bits(FighterObject* f, int32_t band, int32_t column, int32_t row) {
  return bits(ChrLifeCurvePoint(f, band, column, row));
}
// Takes only the column, unlike the wrapper above, which also wants the band and the row; any
// further choice is left to the called function and the state of the fighter.
uint32_t life_curve_factor_bits(FighterObject* f, int32_t column) { return bits(ChrLifeCurveFactor(f, column)); }
uint32_t update_power_scale_bits(FighterObject* f) { return bits(ChrUpdatePowerScale(f)); }
// Unlike melee_hurt_sphere, this one leaves joint, offset and flags to the caller and adds to the
// B volumes. The offset is a pointer, so a test must first write the three floats to memory that
// this program can read.
int32_t add_body_sphere(FighterObject* f, int32_t joint, const SdkVec3* offset, uint32_t flags, uint32_t radius) {
  return VolAddSphereB(f, joint, offset, flags, real(radius));
}

// Publishes the addresses of the functions and globals that the tests use. Nothing in the array is
// called here; printing an address makes it a real reference, which keeps the linker from dropping
// a function that no other code calls.
void test_main(void) {
  // Functions and data stand side by side: a function's word is a call target, while one such as
  // &GameBattle is the base of a record. Function pointers do not convert to const void* by
  // themselves, hence the casts. A name listed twice, such as GoalNoteEvent, gives its address
  // twice, so the number of words is not the number of different entries.
  const void* entries[] = {
      reinterpret_cast<const void*>(battle_start), reinterpret_cast<const void*>(battle_add),
      reinterpret_cast<const void*>(add_gauge_bits), reinterpret_cast<const void*>(life_ratio_bits),
      reinterpret_cast<const void*>(char_factor_bits), reinterpret_cast<const void*>(move_speed_bits),
      reinterpret_cast<const void*>(jump_factor_bits), reinterpret_cast<const void*>(motion_rate_bits),
      reinterpret_cast<const void*>(scale_max_life_bits), reinterpret_cast<const void*>(game_rand_range),
      reinterpret_cast<const void*>(BtlClearState), reinterpret_cast<const void*>(BtlCountPlays),
      reinterpret_cast<const void*>(BtlCountA), reinterpret_cast<const void*>(BtlFirstStartPad),
      reinterpret_cast<const void*>(BtlGetSysBits), reinterpret_cast<const void*>(BtlSetSysBits),
      reinterpret_cast<const void*>(BtlQueueHitStop), reinterpret_cast<const void*>(ChrHitStopPull),
      reinterpret_cast<const void*>(BtlClearHitStop), reinterpret_cast<const void*>(BtlClearStopCounters),
      reinterpret_cast<const void*>(BtlAnyHitStop), reinterpret_cast<const void*>(BtlAnyStopCounter),
      reinterpret_cast<const void*>(BtlControlPass), reinterpret_cast<const void*>(ChrUpdatePlayBits),
      reinterpret_cast<const void*>(ChrTeamAttackAction), reinterpret_cast<const void*>(ChrTeamAttackEntry),
      reinterpret_cast<const void*>(ChrCharStateFlag), reinterpret_cast<const void*>(ChrGetHitResponse),
      reinterpret_cast<const void*>(ChrHitResponseIs), reinterpret_cast<const void*>(ChrComboCheck),
      reinterpret_cast<const void*>(ChrEndCombo), reinterpret_cast<const void*>(ChrTickBattleCounters),
      reinterpret_cast<const void*>(ChrTimerFrames), reinterpret_cast<const void*>(ChrSetColorFlash),
      reinterpret_cast<const void*>(ChrColorFlashTick), reinterpret_cast<const void*>(ChrPlayVoiceSet),
      reinterpret_cast<const void*>(ChrPlayHurtVoice), reinterpret_cast<const void*>(ChrPlayRoundVoice),
      reinterpret_cast<const void*>(ChrPlayCallVoice), reinterpret_cast<const void*>(ChrVitalsInit),
      reinterpret_cast<const void*>(ChrRecomputeMaxLife), reinterpret_cast<const void*>(ChrVitalsReset),
      reinterpret_cast<const void*>(ChrSetLife), reinterpret_cast<const void*>(ChrSetMaxLife),
      reinterpret_cast<const void*>(BtlAddPendingDamage), reinterpret_cast<const void*>(BtlVitalsStep),
      reinterpret_cast<const void*>(BtlGaugeStep), reinterpret_cast<const void*>(ChrStartGaugeMode),
      reinterpret_cast<const void*>(ChrEndGaugeMode), reinterpret_cast<const void*>(BtlAddScore),
      reinterpret_cast<const void*>(ScoreTimeBonus), reinterpret_cast<const void*>(ScoreAddWin),
      reinterpret_cast<const void*>(ScoreFormulaA), reinterpret_cast<const void*>(ScoreFormulaB),
      reinterpret_cast<const void*>(ScoreFormulaD), reinterpret_cast<const void*>(BtlApplyMotionSpeed),
      reinterpret_cast<const void*>(ChrSetOpponent), reinterpret_cast<const void*>(ChrChangeOpponent),
      reinterpret_cast<const void*>(ChrAssignOpponents), reinterpret_cast<const void*>(ChrPickNearestOpponent),
      reinterpret_cast<const void*>(ChrCycleOpponent), reinterpret_cast<const void*>(ChrSkipBeatenOpponent),
      reinterpret_cast<const void*>(ChrGetAimTarget), reinterpret_cast<const void*>(ChrSetPartner),
      reinterpret_cast<const void*>(BtlCpuLevel), reinterpret_cast<const void*>(ChrResetCombatState),
      reinterpret_cast<const void*>(BtlFightersSettled), reinterpret_cast<const void*>(BtlCountdownStep),
      reinterpret_cast<const void*>(GoalNoteEvent), reinterpret_cast<const void*>(BtlEventsClear),
      reinterpret_cast<const void*>(BtlEventHoldsPair), reinterpret_cast<const void*>(GdTablesInit),
      reinterpret_cast<const void*>(&GameBattle), reinterpret_cast<const void*>(&GameOptions),
      reinterpret_cast<const void*>(&GamePads), reinterpret_cast<const void*>(&GameEventBlock),
      reinterpret_cast<const void*>(&GameGaugeNotices), reinterpret_cast<const void*>(&GamePlayerEntries),
      reinterpret_cast<const void*>(&GameSave), reinterpret_cast<const void*>(&GameSysFlags),
      reinterpret_cast<const void*>(&BtlFourPlayerCountdown), reinterpret_cast<const void*>(&GoalEventWord),
      reinterpret_cast<const void*>(BtlIsDefeated), reinterpret_cast<const void*>(BtlTestSysFlag),
      reinterpret_cast<const void*>(&GameState), reinterpret_cast<const void*>(&ObjectSlotTable),
      reinterpret_cast<const void*>(add_body_sphere), reinterpret_cast<const void*>(ChrBodyPushPass),
      reinterpret_cast<const void*>(ChrInEventPair), reinterpret_cast<const void*>(VolDeactivateAllB),
      reinterpret_cast<const void*>(VolDropMarkedB), reinterpret_cast<const void*>(ChrActionTriggers),
      reinterpret_cast<const void*>(ChrControlStep), reinterpret_cast<const void*>(BtlFrameStep),
      reinterpret_cast<const void*>(ChrIsShownFor), reinterpret_cast<const void*>(SideFlagLowSetOf), reinterpret_cast<const void*>(SideFlagSetOf),
      reinterpret_cast<const void*>(ChrCanGaugeEscape), reinterpret_cast<const void*>(ChrMarkDownFlag),
      reinterpret_cast<const void*>(&GameMath), reinterpret_cast<const void*>(ChrIsVisible),
      reinterpret_cast<const void*>(ScoreFormulaE),
      reinterpret_cast<const void*>(ChrCommitNotify), reinterpret_cast<const void*>(ChrTakeStageTint),
      reinterpret_cast<const void*>(BtlSideStateWord), reinterpret_cast<const void*>(scale_max_life_bits),
      reinterpret_cast<const void*>(battle_math_start), reinterpret_cast<const void*>(BtlSetupLaunch),
      reinterpret_cast<const void*>(launch_weight_scale_bits), reinterpret_cast<const void*>(ChrAddReactionCount),
      reinterpret_cast<const void*>(BtlBuildReactionWord), reinterpret_cast<const void*>(BtlStrengthLevel),
      reinterpret_cast<const void*>(BtlHitOutcome), reinterpret_cast<const void*>(BtlGuardPushback),
      reinterpret_cast<const void*>(BtlHitStopRequest), reinterpret_cast<const void*>(&GameCamera),
      reinterpret_cast<const void*>(BtlIsGuarded), reinterpret_cast<const void*>(ChrCanGuardState),
      reinterpret_cast<const void*>(BtlBaseDamage), reinterpret_cast<const void*>(BtlDamageChain),
      reinterpret_cast<const void*>(BtlNonLethalCap), reinterpret_cast<const void*>(BtlModeDamageRule),
      reinterpret_cast<const void*>(BtlEventFinishAllowed), reinterpret_cast<const void*>(critical_factor_bits),
      reinterpret_cast<const void*>(event_damage_factor_bits), reinterpret_cast<const void*>(ProgCharHasFlag),
      reinterpret_cast<const void*>(resolve_hit), reinterpret_cast<const void*>(melee_arm),
      reinterpret_cast<const void*>(melee_hurt_sphere), reinterpret_cast<const void*>(BtlMeleePass),
      reinterpret_cast<const void*>(BtlClashPass), reinterpret_cast<const void*>(BtlCanSetHit),
      reinterpret_cast<const void*>(BtlAddComboHits), reinterpret_cast<const void*>(AttachLoadValueTable),
      reinterpret_cast<const void*>(AttachLoadMaterials), reinterpret_cast<const void*>(AttachLevelIndex),
      reinterpret_cast<const void*>(AttachLevelValue), reinterpret_cast<const void*>(AttachPlayerEquipment),
      reinterpret_cast<const void*>(AttachEquipLoadout), reinterpret_cast<const void*>(AttachSlotInit),
      reinterpret_cast<const void*>(AttachCustomSetMaterial), reinterpret_cast<const void*>(AttachCustomSetStyle),
      reinterpret_cast<const void*>(AttachCustomGet), reinterpret_cast<const void*>(scale_by_channel_bits),
      reinterpret_cast<const void*>(sum_channel_bits), reinterpret_cast<const void*>(status_life_bits),
      reinterpret_cast<const void*>(AttachTriggerCheck), reinterpret_cast<const void*>(AttachTickSlots),
      reinterpret_cast<const void*>(AttachHitProperties), reinterpret_cast<const void*>(hit_drains_bits),
      reinterpret_cast<const void*>(MathSeedRandom), reinterpret_cast<const void*>(&AttachValueTable),
      reinterpret_cast<const void*>(&AttachMaterials), reinterpret_cast<const void*>(&AttachCustomSets),
      reinterpret_cast<const void*>(AttachBuildLoadouts), reinterpret_cast<const void*>(AttachEquipPlayers),
      reinterpret_cast<const void*>(AttachGetItemName), reinterpret_cast<const void*>(AttachGetMatName),
      reinterpret_cast<const void*>(AttachApplyHitStatMods), reinterpret_cast<const void*>(AttachGetLoadoutField),
      reinterpret_cast<const void*>(AttachDashStep), reinterpret_cast<const void*>(AttachResolveCancels),
      reinterpret_cast<const void*>(AttachMergeLoadoutFlags),
      reinterpret_cast<const void*>(BtlPhaseInit),
      reinterpret_cast<const void*>(BtlResetStageCounters), reinterpret_cast<const void*>(BtlAssignTeams),
      reinterpret_cast<const void*>(BtlResolveCostumeClash), reinterpret_cast<const void*>(BtlSetFlag80),
      reinterpret_cast<const void*>(BtlPlayerHasPackage), reinterpret_cast<const void*>(BtlSetupStep),
      reinterpret_cast<const void*>(BtlFlowStart), reinterpret_cast<const void*>(BtlSetPhase),
      reinterpret_cast<const void*>(BtlNetLeave),
      reinterpret_cast<const void*>(BtlPreloadPack), reinterpret_cast<const void*>(BtlLoadPackWait),
      reinterpret_cast<const void*>(&GameSysWork), reinterpret_cast<const void*>(&GameFdbRequests),
      reinterpret_cast<const void*>(BtlRoundTick), reinterpret_cast<const void*>(BtlCheckRoundEnd),
      reinterpret_cast<const void*>(BtlRoundResult), reinterpret_cast<const void*>(BtlCarryOver),
      reinterpret_cast<const void*>(BtlCarryOverAll), reinterpret_cast<const void*>(BtlPauseStep),
      reinterpret_cast<const void*>(&GamePause), reinterpret_cast<const void*>(SideStateInit),
      reinterpret_cast<const void*>(SideStateSet), reinterpret_cast<const void*>(SideStateTick),
      reinterpret_cast<const void*>(BtlOutcomeCode), reinterpret_cast<const void*>(BtlReservedSeven),
      reinterpret_cast<const void*>(ProgMarkStageCleared), reinterpret_cast<const void*>(ProgGradeLife),
      reinterpret_cast<const void*>(ProgStageStart), reinterpret_cast<const void*>(stage_param_bits),
      reinterpret_cast<const void*>(&GameStageResult), reinterpret_cast<const void*>(&GameMode3Stage),
      reinterpret_cast<const void*>(&StageStartWord), reinterpret_cast<const void*>(CpuHandicapSet),
      reinterpret_cast<const void*>(Mode3Handicaps), reinterpret_cast<const void*>(&CpuStrengthFactors),
      reinterpret_cast<const void*>(RosterBuild), reinterpret_cast<const void*>(RosterPick),
      reinterpret_cast<const void*>(&RandomRoster), reinterpret_cast<const void*>(GoalEdgePoints),
      reinterpret_cast<const void*>(ProgTestUnlock), reinterpret_cast<const void*>(&CharPickTable),
      reinterpret_cast<const void*>(&GdModeTable0), reinterpret_cast<const void*>(&GdModeTable1),
      reinterpret_cast<const void*>(&StgArenaBoxes), reinterpret_cast<const void*>(ChrStatusFind),
      reinterpret_cast<const void*>(GoalStateReset), reinterpret_cast<const void*>(GoalStateClear),
      reinterpret_cast<const void*>(GoalAdd), reinterpret_cast<const void*>(GoalSetRequired),
      reinterpret_cast<const void*>(GoalSetParam), reinterpret_cast<const void*>(GoalGetFirstCount),
      reinterpret_cast<const void*>(GoalEvaluate), reinterpret_cast<const void*>(GoalPrecheck),
      reinterpret_cast<const void*>(GoalMark), reinterpret_cast<const void*>(GoalFinish),
      reinterpret_cast<const void*>(GoalTestFlagWord), reinterpret_cast<const void*>(GoalNoteEvent),
      reinterpret_cast<const void*>(goal_run), reinterpret_cast<const void*>(TaskBroadcast),
      reinterpret_cast<const void*>(face_fixture), reinterpret_cast<const void*>(face_fixture_part),
      reinterpret_cast<const void*>(face_cached_anim), reinterpret_cast<const void*>(ChrFaceDataLoad),
      reinterpret_cast<const void*>(ResCount),
      reinterpret_cast<const void*>(ChrFaceAnimStart), reinterpret_cast<const void*>(ChrFaceAnimStep),
      reinterpret_cast<const void*>(ChrFaceAnimAt), reinterpret_cast<const void*>(ChrBlinkTick),
      reinterpret_cast<const void*>(ChrSetFaceTextures),
      reinterpret_cast<const void*>(ChrSetModelLift), reinterpret_cast<const void*>(ChrModelLiftTick),
      reinterpret_cast<const void*>(&GameMode3Rules), reinterpret_cast<const void*>(&GameMode3),
      reinterpret_cast<const void*>(&Mode3OutcomeOverride), reinterpret_cast<const void*>(ProgLoadRules),
      reinterpret_cast<const void*>(ProgLoadSetTable), reinterpret_cast<const void*>(ProgGetRuleField),
      reinterpret_cast<const void*>(ProgCountRulesInGroup), reinterpret_cast<const void*>(ProgCheckRule),
      reinterpret_cast<const void*>(ProgApplySetRestriction), reinterpret_cast<const void*>(ProgForceRuleSet),
      reinterpret_cast<const void*>(ProgRuleAvailable), reinterpret_cast<const void*>(ProgBuildRuleRoster),
      reinterpret_cast<const void*>(ProgStartRule), reinterpret_cast<const void*>(ProgSetupBattle),
      reinterpret_cast<const void*>(ProgRecordResult), reinterpret_cast<const void*>(ProgJudgeRule),
      reinterpret_cast<const void*>(ProgRuleFinished), reinterpret_cast<const void*>(ProgRankEntries),
      reinterpret_cast<const void*>(ProgRoundRobin), reinterpret_cast<const void*>(ProgKnockoutPairs),
      reinterpret_cast<const void*>(ProgNextPair), reinterpret_cast<const void*>(ProgNextKnockoutRound),
      reinterpret_cast<const void*>(ProgSlotKind), reinterpret_cast<const void*>(ProgRuleTestBit),
      reinterpret_cast<const void*>(ProgRuleRowIs2), reinterpret_cast<const void*>(ProgRuleNthRow),
      reinterpret_cast<const void*>(ProgRuleRowRank),
      reinterpret_cast<const void*>(ProgKnockoutTarget),
      reinterpret_cast<const void*>(ProgShuffleEntries), reinterpret_cast<const void*>(ProgMode3Query),
      reinterpret_cast<const void*>(BtlMode3ResultStep), reinterpret_cast<const void*>(GdSetupBattle),
      reinterpret_cast<const void*>(GdResetModeData), reinterpret_cast<const void*>(GdLevelFromDifficulty),
      reinterpret_cast<const void*>(ProgPickPartner), reinterpret_cast<const void*>(ProgSavedPlayer),
      reinterpret_cast<const void*>(ProgAutoResult), reinterpret_cast<const void*>(ProgAutoResultSides),
      reinterpret_cast<const void*>(ProgAutoResultBlank), reinterpret_cast<const void*>(ProgBracketPow2),
      reinterpret_cast<const void*>(ProgGetBracketStage), reinterpret_cast<const void*>(ProgGetBracketPos),
      reinterpret_cast<const void*>(BtlEventFrame), reinterpret_cast<const void*>(BtlTakePeerEvent),
      reinterpret_cast<const void*>(BtlEventStepKind9), reinterpret_cast<const void*>(BtlEventStepPaired),
      reinterpret_cast<const void*>(BtlFreezeOthers), reinterpret_cast<const void*>(BtlUnfreezeAll),
      reinterpret_cast<const void*>(BtlStopOthers), reinterpret_cast<const void*>(BtlResumeOthers),
      reinterpret_cast<const void*>(BtlEventStopPair), reinterpret_cast<const void*>(event_motion_speed_bits),
      reinterpret_cast<const void*>(BtlClashStep), reinterpret_cast<const void*>(BtlEventCamFront),
      reinterpret_cast<const void*>(BtlEventCamSwing), reinterpret_cast<const void*>(BtlEventCamSide),
      reinterpret_cast<const void*>(&CharInfoTable), reinterpret_cast<const void*>(scripted_hit_bits),
      reinterpret_cast<const void*>(ChrNetTakeLinks), reinterpret_cast<const void*>(ChrNetTakeAction),
      reinterpret_cast<const void*>(ChrNetTakePosition), reinterpret_cast<const void*>(ChrNetTakeHeld),
      reinterpret_cast<const void*>(ChrBuildHeldRecord), reinterpret_cast<const void*>(ChrNetTakeVitals),
      reinterpret_cast<const void*>(ChrBuildVitalsRecord), reinterpret_cast<const void*>(ChrMotionStep),
      reinterpret_cast<const void*>(life_fraction_bits), reinterpret_cast<const void*>(ChrLifeBand),
      reinterpret_cast<const void*>(life_curve_point_bits), reinterpret_cast<const void*>(life_curve_factor_bits),
      reinterpret_cast<const void*>(update_power_scale_bits), reinterpret_cast<const void*>(ChrBoostDuration),
      reinterpret_cast<const void*>(ChrEnterBoostMode), reinterpret_cast<const void*>(ChrLeaveBoostMode),
      reinterpret_cast<const void*>(ChrBoostTick), reinterpret_cast<const void*>(ChrRequestBoost),
      reinterpret_cast<const void*>(&ChrLifeCurve), reinterpret_cast<const void*>(ChrShareTagLife),
      reinterpret_cast<const void*>(battle_stage), reinterpret_cast<const void*>(BtlSetStageSpark),
      reinterpret_cast<const void*>(ChrCameraNotTooClose), reinterpret_cast<const void*>(ChrDrawModel),
      reinterpret_cast<const void*>(ChrPlayVoice), reinterpret_cast<const void*>(BtlLifeSteal),
      reinterpret_cast<const void*>(ChrCheckGaugeMode), reinterpret_cast<const void*>(ChrStatusClear),
      reinterpret_cast<const void*>(ChrParamSet), reinterpret_cast<const void*>(ChrSelectParamSet),
      reinterpret_cast<const void*>(ChrSetParamWord), reinterpret_cast<const void*>(ChrTestCondBits),
      reinterpret_cast<const void*>(ChrVitalsRestart), reinterpret_cast<const void*>(ChrKeepsCombo),
      reinterpret_cast<const void*>(VolDeactivateAllA), reinterpret_cast<const void*>(VolSetHitAllA),
      reinterpret_cast<const void*>(VolSetHitAllB), reinterpret_cast<const void*>(VolClearHitAllA),
      reinterpret_cast<const void*>(VolClearHitAllB), reinterpret_cast<const void*>(VolDropMarkedA),
      reinterpret_cast<const void*>(ChrSaveModelValue), reinterpret_cast<const void*>(ScoreSetPoints),
      reinterpret_cast<const void*>(ScoreClearPoints), reinterpret_cast<const void*>(ScoreClearWins),
      reinterpret_cast<const void*>(ScoreSetValue), reinterpret_cast<const void*>(ScoreSetCounter),
      reinterpret_cast<const void*>(ScoreClearCounter), reinterpret_cast<const void*>(ScoreBumpCounter),
      reinterpret_cast<const void*>(ScoreFormulaC), reinterpret_cast<const void*>(BtlComboBonus)};
  // Puts one word per element in array order, so inserting a name in the middle shifts the
  // position of all the words after it.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
  // The groups run after the loop, so anything they put follows the words of the array. Moving one
  // of them changes the order of the results.
  shot_entries();
  draw_entries();
  face_files_entries();
  sound_bank_entries();
  fuzz_loop_entries();
}

}  // extern "C"
