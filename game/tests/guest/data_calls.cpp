// Guest entry points that the game-data tests call one at a time: the table fill, the
// resource and pack paths, the computer players' level and the voice pairs.
#include <stdint.h>

#include "battle/attach/attach_loadouts.h"
#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "fighters/chr_buddy.h"
#include "gamedata/gd_chars.h"
#include "gamedata/gd_run_lists.h"
#include "gamedata/gd_setup.h"
#include "network/adhoc_link.h"
#include "sound/sound_sets.h"
#include "battle/unlock_flags.h"
#include "core/base/task.h"
#include "gamedata/gd_ai_level.h"
#include "gamedata/gd_flags.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_records.h"
#include "gamedata/gd_rewards.h"
#include "gamedata/gd_unlocks.h"
#include "gamedata/id_list.h"
#include "sdk/rand.h"
#include "gamedata/gd_requests.h"
#include "gamedata/gd_tables.h"
#include "gamedata/gd_voices.h"
#include "guest_test.h"

extern "C" {

// Declared so that their addresses can go into the entry table in test_main; this unit never calls
// them, so the count is chosen by whoever calls through the table.
uint32_t data_bench_paths(uint32_t count);
uint32_t data_bench_setups(uint32_t count);

// The float result as its bits.
uint32_t data_unlock_percent(int32_t group) {
  // On hard-float MIPS a float result comes back in a floating-point register. Returning its bits
  // as uint32_t puts it in the integer result register instead, so a caller can fetch it like the
  // results of the other integer entries.
  const float value = GdUnlockPercent(group);
  uint32_t bits;
  // The copy keeps the exact bit pattern: 50.0 comes out as 0x42480000, where a cast would give 50
  // and drop any fraction.
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Guest callers of the dispatched entries, as the game's set-up and loaders call them, in a
// unit apart from the entries (a return into the caller's own unit would run on inside the
// callee's dispatch, past its after-dispatch hook).
__attribute__((noinline, section(".text.unit0"))) uint32_t data_path_through(
    char* out, int32_t category, int32_t id, int32_t variant, int32_t number, int32_t sub, const char* suffix) {
  // The attributes belong together: noinline keeps this a real call frame with an address of its
  // own, and the section name places it away from this unit's ordinary functions. Dropping either
  // could put the caller back beside code it has to stay apart from.
  build_resource_path(out, category, id, variant, number, sub, suffix);
  // The buffer is read back after the call, so out must point to real storage even when only the
  // return value matters. A result of 0 means an empty path. Going through uint8_t avoids sign
  // extension where char is signed: 0x80 stays 0x80 rather than becoming 0xFFFFFF80.
  return static_cast<uint8_t>(out[0]);
}
__attribute__((noinline, section(".text.unit0"))) void data_level_to_battle(int32_t mode, int32_t index) {
  // Nothing is returned; the level has to be read from GameBattle.cpu_level, where it stays until
  // the field is written again.
  GameBattle.cpu_level = GdAiLevel(mode, index);
}
// Another caller of the path builder's kind that is only declared here, for its place in the
// table.
void data_path_from_model_load(char* out, int32_t category, int32_t id, int32_t variant);

// The camera angle of a character as its bits.
uint32_t data_char_float(int32_t c) {
  // Same conversion as in data_unlock_percent, with the sign bit kept as well: -0.5 would come
  // back as 0xBF000000.
  const float value = ProgCharFloat(c);
  uint32_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Where value list n of the statistic tables lies.
uint32_t data_value_list(int32_t n) { return reinterpret_cast<uint32_t>(GdStats.value_lists[n]); }

// Runs none of the entries itself. Its whole result is their addresses, which a test needs before
// it can call a function in the loaded program.
void test_main(void) {
  // The order is the interface, since a word in the result is known only by its position:
  // GdTablesInit is word 0, build_resource_path word 1. Inserting or removing an entry in the
  // middle shifts the later ones without a compile error, so the readers' indexes must change with
  // it. Rows are no guide to the index: IdListAccepts stands alone as word 44, so LoadoutGetIndex
  // is word 45. Taking an address here also keeps the function linked in when nothing else refers
  // to it.
  const void* const entries[] = {
      reinterpret_cast<const void*>(GdTablesInit),       reinterpret_cast<const void*>(build_resource_path),
      reinterpret_cast<const void*>(GdBuildPackPath),    reinterpret_cast<const void*>(GdBuildCompactPath),
      reinterpret_cast<const void*>(GdAiLevel),          reinterpret_cast<const void*>(GdVoiceNumber),
      reinterpret_cast<const void*>(GdCharClass),        reinterpret_cast<const void*>(GdCharPickable),
      reinterpret_cast<const void*>(GdEntrySlot),        reinterpret_cast<const void*>(GdPauseRequest),
      reinterpret_cast<const void*>(TaskInit),           reinterpret_cast<const void*>(GdRecordGet),
      reinterpret_cast<const void*>(GdRecordBest),       reinterpret_cast<const void*>(GdRankIndex),
      reinterpret_cast<const void*>(GdRankInit),         reinterpret_cast<const void*>(GdStatValue),
      reinterpret_cast<const void*>(GdInstallTable),     reinterpret_cast<const void*>(GdInstallNameTable),
      reinterpret_cast<const void*>(GdInstallRewardTable), reinterpret_cast<const void*>(GdRewardDraw),
      reinterpret_cast<const void*>(GdRewardForRule),    reinterpret_cast<const void*>(GdRewardForResult),
      reinterpret_cast<const void*>(GdRewardCount),      reinterpret_cast<const void*>(data_unlock_percent),
      reinterpret_cast<const void*>(GdNewGameFlags),     reinterpret_cast<const void*>(UnlockReset),
      reinterpret_cast<const void*>(ProgTestUnlock),     reinterpret_cast<const void*>(ProgSetUnlock),
      reinterpret_cast<const void*>(BtlTestSysFlag),     reinterpret_cast<const void*>(data_value_list),
      reinterpret_cast<const void*>(GdRewardCheck),      reinterpret_cast<const void*>(GdRewardQuery),
      reinterpret_cast<const void*>(IdListClear),        reinterpret_cast<const void*>(IdListCopy),
      reinterpret_cast<const void*>(IdListGet),          reinterpret_cast<const void*>(IdListSet),
      reinterpret_cast<const void*>(IdListConcat),       reinterpret_cast<const void*>(IdListDefault),
      reinterpret_cast<const void*>(IdListForItem),      reinterpret_cast<const void*>(IdListFromChar),
      reinterpret_cast<const void*>(IdListBuildPair),    reinterpret_cast<const void*>(IdListPairIfEmpty),
      reinterpret_cast<const void*>(IdListClearPair),    reinterpret_cast<const void*>(IdListSelect),
      reinterpret_cast<const void*>(IdListAccepts),
      reinterpret_cast<const void*>(LoadoutGetIndex),    reinterpret_cast<const void*>(LoadoutSetIndex),
      reinterpret_cast<const void*>(srand),              reinterpret_cast<const void*>(rand),
      reinterpret_cast<const void*>(data_path_through),  reinterpret_cast<const void*>(data_level_to_battle),
      reinterpret_cast<const void*>(data_bench_paths),   reinterpret_cast<const void*>(data_path_from_model_load),
      reinterpret_cast<const void*>(GdModeField),        reinterpret_cast<const void*>(GdInstallCharTable),
      reinterpret_cast<const void*>(GdModeTableSet),     reinterpret_cast<const void*>(GdModeValue),
      reinterpret_cast<const void*>(GdModeTableGet),     reinterpret_cast<const void*>(GdSetupBattle),
      reinterpret_cast<const void*>(GdResetModeData),    reinterpret_cast<const void*>(GdBaseCharId),
      reinterpret_cast<const void*>(GdCharSame),         reinterpret_cast<const void*>(GdCharAltId),
      reinterpret_cast<const void*>(GdCharFlags),        reinterpret_cast<const void*>(GdCharSelectable),
      reinterpret_cast<const void*>(GdCharFirstForm),    reinterpret_cast<const void*>(GdCharLoadout),
      reinterpret_cast<const void*>(ChrGetBuddyCharId),  reinterpret_cast<const void*>(AttachBuildLoadouts),
      reinterpret_cast<const void*>(AttachGetLoadoutFlags), reinterpret_cast<const void*>(ProgCharClassMask),
      reinterpret_cast<const void*>(ProgCharVariantCount), reinterpret_cast<const void*>(ProgCharAltId),
      reinterpret_cast<const void*>(ProgCharInfoWord4),  reinterpret_cast<const void*>(ProgCharHasFlag),
      reinterpret_cast<const void*>(ProgCharActionList), reinterpret_cast<const void*>(data_char_float),
      reinterpret_cast<const void*>(UnlockDefaults),     reinterpret_cast<const void*>(SndSetGamePackSet),
      reinterpret_cast<const void*>(AdhocGetLinkKind),   reinterpret_cast<const void*>(AdhocGetIndexWord),
      reinterpret_cast<const void*>(data_bench_setups)};
  // Only addresses are written, with no count before them and no end marker after them, so the
  // reader must know the table's length. Guest pointers are 32 bits wide, so the cast to unsigned
  // loses nothing.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
