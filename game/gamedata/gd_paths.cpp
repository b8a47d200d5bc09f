/*
 * Composes file paths from a category, an id and some numbers in three forms: resource paths, pack
 * paths under "fpack/" and short compact names. Each builder reduces the numbers to two-digit
 * parts, adds the category's prefix or folder, then a number part where the category takes one,
 * then the suffix. The text grows in a bounded local buffer and is copied out at the end. The
 * folder switches and has_number_part have to agree, or a category would carry its number twice or
 * not at all.
 */
#include "gamedata/gd_paths.h"

#include "core/base/pin.h"
#include "core/spine/game_records.h"
#include "files/pack_reader.h"
#include "gamedata/gd_tables.h"
#include "gamedata/gd_voices.h"
#include "sdk/format.h"
#include "sound/sound_sets.h"

namespace {

constexpr int32_t kExtraStage = 36;
constexpr const char* kStoryFonts[6] = {"story/story_000", "story/story_001", "story/story_002",
                                        "story/story_003", "story/story_004", "story/story_cmn"};

// The path as it grows: bounded to kGdPathMax characters however long the parts are.
struct PathText {
  char text[kGdPathMax + 1];
  // Characters written so far, without the terminator; it stays at or below kGdPathMax.
  size_t length = 0;

  PathText() { text[0] = '\0'; }
  // The attribute's positions count the hidden `this` as argument 1, so the format string is
  // argument 2.
  __attribute__((format(printf, 2, 3))) void add(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text + length, sizeof text - length, format, args);
    va_end(args);
    // An error or an empty text leaves the length as it was.
    if (n <= 0) return;
    const size_t room = sizeof text - length;
    // vsnprintf returns the length the whole text would have had, not what fitted. With 10 bytes
    // of room and n = 15 only 9 characters were stored, so the length grows by 9 and ends on the
    // terminator.
    length += static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
  }
  void copy_to(char* out) const {
    // The `<=` takes the terminator along, so `out` needs room for up to kGdPathMax + 1 bytes.
    for (size_t i = 0; i <= length; ++i) out[i] = text[i];
  }
};

// The four digits DDNN of a number and its variant, and the sub number SS.
struct Digits {
  int32_t dd, nn, ss;
};
// Hundreds of the number carry into the variant's digits: variant 2 and number 315 give DD 05 and
// NN 15, the same as variant 5 and number 15.
Digits digits(int32_t variant, int32_t number, int32_t sub) {
  return {(variant + number / 100) % 100, number % 100, sub % 100};
}

void add_number(PathText& path, const Digits& d) { path.add("%02d%02d", d.dd, d.nn); }

// "/DDNN", or "/DDNN_SS" with a sub number.
void add_number_part(PathText& path, const Digits& d, int32_t sub) {
  // The raw sub number is tested but its remainder is printed, so sub 100 gives "_00" and not the
  // short form.
  if (sub == 0) {
    path.add("/%02d%02d", d.dd, d.nn);
  } else {
    path.add("/%02d%02d_%02d", d.dd, d.nn, d.ss);
  }
}

// Tells which categories end in a separate "/DDNN" part. The others either have the digits in
// their folder text already or take none. Categories 10 and 20 differ between the two path forms:
// category 20's resource folder already includes the digits, while its pack folder does not.
bool has_number_part(int32_t category, bool pack) {
  switch (category) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 9: return true;
    case 10: return !pack;
    case 20: return pack;
    default: return false;
  }
}

// "<folder>/<code>" for a character below 92, else "<folder>/<id>" in three digits.
void add_character(PathText& path, const char* folder, int32_t id, const char* code) {
  if (id < kGdCharacters) {
    path.add("%s/%s", folder, code);
  } else {
    path.add("%s/%03d", folder, id);
  }
}

// The resource folder of a stage: its code, "extra", or its id in three digits.
void add_stage(PathText& path, const char* folder, int32_t id) {
  if (id < kGdStages) {
    path.add("%s/%s", folder, GdStageCode(id));
  } else if (id == kExtraStage) {
    path.add("%s/extra", folder);
  } else {
    path.add("%s/%03d", folder, id);
  }
}

const char* story_font(int32_t variant) {
  // The remainder keeps the sign of the variant: 8 gives index 2, -1 gives -1 and falls back to 1,
  // and -6 gives 0.
  const int32_t index = variant % 6;
  return kStoryFonts[index < 0 ? 1 : index];
}

// Adds the folder, and for categories without a separate number part also the digits. An unknown
// category adds nothing, which leaves only the suffix.
void resource_folder(PathText& path, int32_t category, int32_t id, int32_t variant, int32_t sub,
                     const Digits& d) {
  // Looked up before the category is known, so GdCharCode also receives ids that stand for stages
  // or other things.
  const char* code = GdCharCode(id);
  switch (category) {
    case 0: path.add("cmn/"); add_number(path, d); break;
    case 1: case 3: add_character(path, "chr", id, code); break;
    case 2: add_stage(path, "stg", id); break;
    case 4:
      if (id == 0) {
        path.add("2d/game/");
      } else {
        path.add("2d/game/chr/%s/", code);
      }
      add_number(path, d);
      break;
    case 5: path.add("eft/%s", GdCategoryCode(id)); break;
    case 6: path.add("eft/chr/%s", code); break;
    case 7: add_stage(path, "eft/stg", id); break;
    case 9: path.add("eft/story/%s", code); break;
    case 10: path.add("eft/minigame/%03d", id); break;
    case 11: path.add("2d/chrsel/"); add_number(path, d); break;
    case 12: path.add("2d/title/"); add_number(path, d); break;
    // The sub number only selects the folder here; it does not appear in the path.
    case 13: path.add(sub == 0 ? "2d/menu/" : "2d/sub/"); add_number(path, d); break;
    case 14: path.add("2d/option/"); add_number(path, d); break;
    case 15: path.add("2d/result/"); add_number(path, d); break;
    case 16:
      if (id == 0) {
        path.add("font/");
        add_number(path, d);
      } else {
        path.add("font/%s", story_font(variant));
      }
      break;
    case 18: path.add("cpu/%s/", GdCharCodeCopy(id)); add_number(path, d); break;
    case 19: path.add("mcard/"); add_number(path, d); break;
    case 20: path.add("minigame/%03d/", id); add_number(path, d); break;
    case 21: path.add("2d/story/"); add_number(path, d); break;
    case 22: path.add("2d/name/"); add_number(path, d); break;
    // An id of 92 or more adds nothing for this category.
    case 23:
      if (id == 0) {
        path.add("2d/mission/");
        add_number(path, d);
      } else if (id < kGdCharacters) {
        path.add("2d/mission/battle/");
        add_number(path, d);
      }
      break;
    case 24: path.add("2d/extra/"); add_number(path, d); break;
    case 25: path.add("2d/secret/"); add_number(path, d); break;
    case 26: path.add("2d/logo/"); add_number(path, d); break;
    case 27: path.add("2d/rank/"); add_number(path, d); break;
    case 28: path.add("2d/nextstg/"); add_number(path, d); break;
    case 29: add_character(path, "2d/vs", id, code); path.add("/"); add_number(path, d); break;
    case 30: path.add("2d/op/"); add_number(path, d); break;
    case 33: path.add("2d/game/"); add_number(path, d); break;
    default: break;
  }
}

// Follows the resource folders with several differences. Categories 13, 16, 19, 22 and 25 have no
// case here, so their pack path is "fpack/" and the suffix; 34 to 37 exist only here.
void pack_folder(PathText& path, int32_t category, int32_t id, int32_t variant, const Digits& d) {
  const char* code = GdCharCode(id);
  switch (category) {
    case 0: path.add("cmn/"); add_number(path, d); break;
    case 1: case 3: add_character(path, "chr", id, code); break;
    // The pack folder is the three-digit id even where the resource folder has a stage code.
    case 2:
      if (id == kExtraStage) {
        path.add("stg/extra");
      } else {
        path.add("stg/%03d", id);
      }
      break;
    // The id plays no part, although it chooses a character folder in the resource path.
    case 4: path.add("game/"); add_number(path, d); break;
    case 5: path.add("eft/%s", GdCategoryCode(id)); break;
    case 6: path.add("eft/chr/%s", code); break;
    case 7: path.add("eft/stg/%s", GdStageCode(id)); break;
    case 9: path.add("eft/story/%s", code); break;
    case 10: path.add("eft/minigame/%03d", id); break;
    case 11: path.add("2d/chrsel/"); add_number(path, d); break;
    case 12: path.add("2d/title/"); add_number(path, d); break;
    case 14: path.add("2d/option/"); add_number(path, d); break;
    case 15: path.add("2d/result/"); add_number(path, d); break;
    case 18: path.add("cpu/%s", GdCharCodeCopy(id)); break;
    // The digits are left to has_number_part: id 0 with variant 0 and number 3 ends up as
    // "minigame/cmn/0003".
    case 20:
      if (id <= 0) {
        path.add("minigame/cmn");
      } else {
        path.add("minigame/%03d", id);
      }
      break;
    case 21: add_character(path, "story", id, code); path.add("/"); add_number(path, d); break;
    case 23: add_character(path, "2d/mission", id, code); path.add("/"); add_number(path, d); break;
    case 24: path.add("2d/extra/"); add_number(path, d); break;
    case 26: path.add("2d/logo/"); add_number(path, d); break;
    case 27: path.add("2d/rank/"); add_number(path, d); break;
    case 28: path.add("2d/nextstg/"); add_number(path, d); break;
    case 29: add_character(path, "2d/vs", id, code); path.add("/"); add_number(path, d); break;
    case 30: path.add("2d/op/"); add_number(path, d); break;
    case 33: path.add("2d/game/"); add_number(path, d); break;
    case 34: {
      // No sound-effect set has a name: the set's part of the path is then empty.
      const char* name = SndSetName(id);
      path.add("snd/se/%s", name != nullptr ? name : "");
      break;
    }
    case 35: path.add("snd/se/stg%02d", id); break;
    case 36: path.add("snd/se/se_sys_%s", code); break;
    // The file number comes from the id and variant alone; the caller's number and sub number do
    // not reach this path.
    case 37: path.add("voice/%s/%04d", code, GdVoiceNumber(id, variant)); break;
    default: break;
  }
}

void add_suffix(PathText& path, const char* suffix) {
  // Passed as an argument and not as the format, so a percent sign in the suffix stays literal.
  if (suffix != nullptr) path.add("%s", suffix);
}

}  // namespace

extern "C" {

// Category 10, id 3, variant 0, number 12 and sub 1 give "eft/minigame/003/0012_01" before the
// suffix. The pack path of the same arguments stops at "fpack/eft/minigame/003".
GAME_CODE_PIN(FIGHTER_MODEL_LOAD)
void build_resource_path(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                         int32_t sub, const char* suffix) {
  const Digits d = digits(variant, number, sub);
  PathText path;
  resource_folder(path, category, id, variant, sub, d);
  if (has_number_part(category, false)) add_number_part(path, d, sub);
  add_suffix(path, suffix);
  // `out` is first written here, after the suffix has been read, so the suffix may lie in the same
  // buffer.
  path.copy_to(out);
}

void GdBuildPackPath(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                     int32_t sub, const char* suffix) {
  // Both settings have to be 1 for the compact name, which has no "fpack/" in front.
  if (OptionsGetWord() == 1 && InstalledUseGet() == 1) {
    GdBuildCompactPath(out, category, id, variant, number, sub, suffix);
    return;
  }
  const Digits d = digits(variant, number, sub);
  PathText path;
  path.add("fpack/");
  pack_folder(path, category, id, variant, d);
  if (has_number_part(category, true)) add_number_part(path, d, sub);
  add_suffix(path, suffix);
  path.copy_to(out);
}

void GdBuildCompactPath(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                        int32_t sub, const char* suffix) {
  const Digits d = digits(variant, number, sub);
  PathText path;
  // The category becomes a two-digit prefix. Stage ids follow in decimal but ids of categories 1,
  // 33 and 5 in hexadecimal: id 26 is "0026" as a stage and "011a" in category 1.
  switch (category) {
    case 2: path.add("00%02d", id); break;
    case 1: path.add("01%02x", id); break;
    case 33: path.add("02%02x", id); break;
    case 5: path.add("03%02x", id); break;
    default: path.add("ff%02d", id); break;
  }
  // Category 33 is named separately because its digits normally sit in the folder text, which this
  // form does not use.
  if (has_number_part(category, true) || category == 33) {
    if (sub == 0) {
      // The slash appears only with a sub number: category 1, id 26, variant 0 and number 5 give
      // "011a0005", and with sub 2 "011a/0005_02". That is why add_number_part is not used here.
      add_number(path, d);
    } else {
      path.add("/%02d%02d_%02d", d.dd, d.nn, d.ss);
    }
  }
  add_suffix(path, suffix);
  path.copy_to(out);
}

}
