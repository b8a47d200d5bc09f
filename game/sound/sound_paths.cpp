// Slot paths: one row per slot role, the character's three-letter code from the game data
// where the row names a character; slots without a role have no path.
#include "sound/sound_paths.h"

#include "gamedata/gd_tables.h"
#include "sdk/format.h"

namespace {

// The same pack that set 582 gets, so an unknown set matches slot 13's fallback path
// "snd/sysvoice/00".
constexpr char kFirstPack[] = "fpack/game/3000.fpk";

// Formats into `out`; 0 when a character code is missing.
int path(char* out, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The answer is 1 even when vsnprintf cut the text to size - 1 characters; a 0 comes from the
// callers' own checks.
int path(char* out, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(out, static_cast<size_t>(size), format, args);
  va_end(args);
  return 1;
}

// A character's code, null when the id names none.
const char* code(int32_t id) {
  const char* c = GdCharCode(id);
  // An empty code counts as none, since it would leave an empty folder name in the path.
  return c != nullptr && c[0] != 0 ? c : nullptr;
}

int coded(char* out, int size, const char* format, int32_t id) {
  const char* c = code(id);
  return c != nullptr ? path(out, size, format, c) : 0;
}

// `plain` takes the code alone, `varied` the code and then the number; variant 0 means plain.
// Slots 6-9 also change the base name: 3001 plain, 3002_02 for variant 2.
int character_variant(char* out, int size, const char* plain, const char* varied, int32_t id, int variant) {
  const char* c = code(id);
  if (c == nullptr) return 0;
  return variant != 0 ? path(out, size, varied, c, variant) : path(out, size, plain, c);
}

// The variant picks the folder and the id the number: id 7 with variant 1 gives
// "talk/tutorial/07/00".
int scene_talk(char* out, int size, int32_t id, int variant) {
  static const char* const kFolders[4] = {"story_chartheater", "tutorial", "challenge_missions", "story_narration"};
  if (variant < 0 || variant > 3) return 0;
  return path(out, size, "talk/%s/%02d/00", kFolders[variant], static_cast<int>(id));
}

}  // namespace

extern "C" {

int SndBuildSlotPath(char* out, int size, int32_t id, int slot, int variant) {
  if (size <= 0) return 0;
  // Emptied first, so a slot or id without a path leaves an empty string beside the 0.
  out[0] = 0;
  const int n = static_cast<int>(id);
  if (slot == 0 || slot == 1) return id == 0 ? path(out, size, slot == 0 ? "snd/se/cmn/3000" : "snd/se/game/3000") : 0;
  if (slot >= 2 && slot <= 5) return character_variant(out, size, "snd/se/chr/%s/3000", "snd/se/chr/%s/3000_%02d", id, variant);
  if (slot >= 6 && slot <= 9) return character_variant(out, size, "snd/se/chr/%s/3001", "snd/se/chr/%s/3002_%02d", id, variant);
  // One digit per conversion: id 45 gives "snd/se/stg/045/3000". Thousands are dropped by the %
  // 10.
  if (slot == 10) return path(out, size, "snd/se/stg/%d%d%d/3000", n / 100 % 10, n / 10 % 10, n % 10);
  if (slot == 13) {
    // Set 582 gives "00" and 634 gives "52"; the last set, 635, is outside the sequence and takes
    // "54".
    if (id >= kSndSysVoiceFirst && id < kSndSysVoiceLast) return path(out, size, "snd/sysvoice/%02d", n - kSndSysVoiceFirst);
    return path(out, size, id == kSndSysVoiceLast ? "snd/sysvoice/54" : "snd/sysvoice/00");
  }
  if (slot == 16) return path(out, size, "snd/sesq");
  // The id packs a character and a text number: 1203 is character 12, text 03.
  if (slot == 18) {
    const char* c = code(id / 100);
    return c != nullptr ? path(out, size, "talk/%s/text/%s_%02d", c, c, n % 100) : 0;
  }
  if (slot == 19) return path(out, size, "talk/story/str%02d/text/%02d", n, n);
  if (slot == 20) return path(out, size, "talk/story_ce/str%02d/text/%02d", n, n);
  if (slot == 21 || slot == 22) return path(out, size, "talk/tutorial/%02d/00", n);
  if (slot >= 23 && slot <= 26) return path(out, size, "talk/championship/str%03d/text/%02d", n, 0);
  if (slot >= 27 && slot <= 32) return coded(out, size, "exchr/%s/3000", id);
  if (slot >= 33 && slot <= 38) return coded(out, size, "exchr/%s/3001", id);
  if (slot == 39) return scene_talk(out, size, id, variant);
  if (slot == 40) return path(out, size, variant == 0 ? "talk/story_chartheater/%02d/01" : "talk/tutorial/%02d/01", n);
  if (slot == 41) return path(out, size, "talk/story_last/str02/text/02");
  // Slots 11, 12, 14, 15, 17 and 42 end here; the music slot, 17, gets its paths from the music
  // code.
  return 0;
}

// The result may point to a static buffer that the next call overwrites, so use it before asking
// for another set.
const char* SndSysVoicePackPath(int32_t set) {
  static char pack[24];
  if (set < kSndSysVoiceFirst || set > kSndSysVoiceLast) return kFirstPack;
  // Set 600 gives 3018. Set 635 would come to 3053 by the sum, so its 3054 is chosen apart.
  const int number = set == kSndSysVoiceLast ? 3054 : 3000 + static_cast<int>(set) - kSndSysVoiceFirst;
  path(pack, sizeof pack, "fpack/game/%d.fpk", number);
  return pack;
}

}  // extern "C"
