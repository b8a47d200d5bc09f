/*
 * Swaps the eye and mouth textures a character is drawn with by redirecting guest texture
 * addresses to one chosen sheet. load_actor_faces reads the sheets from the character's pack,
 * finds their pixels and then their palettes in guest memory, and finishes in apply_faces.
 * apply_faces drops the redirections of both sets and builds them again from each set's
 * expression, speaking and mouth fields. A set's aliases list is the record of what it redirected,
 * so it must be emptied through remove_aliases before the set is overwritten.
 */
#include <iostream>
#include <sstream>

#include "kelprun/env.h"
#include "talvok/viewer/faces.h"
#include "talvok/viewer/viewer_links.h"

namespace talvok {

// Counts sheets, not copies: a sheet found at three addresses adds 1, one found nowhere adds 0.
int found_sheet_count(const std::vector<FaceSheet>& sheets) {
  int found = 0;
  for (const FaceSheet& sheet : sheets) found += sheet.addresses.empty() ? 0 : 1;
  return found;
}

// One found eye sheet is enough, while mouths need two. A set with no mouth sheets at all is
// judged by its eyes alone.
bool face_set_incomplete(const FaceSet& set) {
  if (found_sheet_count(set.eye_sheets) == 0) return true;
  return !set.mouth_sheets.empty() && found_sheet_count(set.mouth_sheets) < 2;
}

namespace {

// Setting an alias to 0 takes the redirection away. The list is cleared afterwards so that a
// second call does nothing.
void remove_aliases(FaceSet& set) {
  for (u32 address : set.aliases) viewer_set_alias(address, 0);
  set.aliases.clear();
}

bool palette_report_on() {
  // The static local reads the switch at the first call only, so changing the environment later in
  // the run has no effect.
  static const bool on = kelprun::env_flag("TALVOK_VIEWER_PALETTES");
  return on;
}

void report_palettes() {
  std::ostringstream line;
  line << "[viewer] palettes drawn:" << std::hex;
  for (const FaceSet& set : viewer_faces()) {
    for (const std::vector<FaceSheet>* sheets : {&set.eye_sheets, &set.mouth_sheets}) {
      for (const FaceSheet& sheet : *sheets) {
        for (std::size_t j = 0; j < sheet.addresses.size(); ++j) {
          const u32 address = sheet.addresses[j];
          const u32 palette = j < sheet.palettes.size() ? sheet.palettes[j] : 0;
          // Both palettes are printed as hex offsets from the pixel address, and 0 means none.
          // Pixels at 0x10000 with a found palette at 0x12000 print found+2000.
          const auto drawn = set.drawn_palettes.find(address);
          line << " " << sheet.name << "@" << address << " found+" << (palette ? palette - address : 0) << " drawn+"
               << (drawn != set.drawn_palettes.end() ? drawn->second - address : 0);
        }
      }
    }
  }
  std::cout << line.str() << "\n";
}

void log_loaded(const FaceSet& set, int actor) {
  std::ostringstream line;
  line << "[viewer] faces of " << set.code << " (actor " << actor + 1 << "): " << set.eye_sheets.size()
       << " eye sheets, " << set.mouth_sheets.size() << " mouth sheets;" << std::hex;
  for (const std::vector<FaceSheet>* sheets : {&set.eye_sheets, &set.mouth_sheets}) {
    for (const FaceSheet& sheet : *sheets) {
      line << " " << sheet.name << "@";
      for (u32 address : sheet.addresses) line << address << ",";
    }
  }
  std::cout << line.str() << "\n";
}

std::vector<FaceSheet> sheets_of_entry(kelprun::Runtime& runtime, const std::string& code, const char* number,
                                       std::string_view prefix) {
  // A missing link or a failed read gives an empty list, which the callers handle as a character
  // without such sheets.
  if (!viewer_links().read_pack_entry) return {};
  std::vector<kelprun::u8> bytes;
  std::string error;
  const std::string pack = "disc0:/PSP_GAME/USRDIR/data/fpack/chr/" + code + "/0000.fpk";
  if (!viewer_links().read_pack_entry(runtime, pack, "chr/" + code + "/" + number + ".ttd", bytes, error)) return {};
  return read_face_sheets(bytes, prefix);
}

}  // namespace

// Redirects each found copy of each sheet in the list, the chosen one's included, to a single copy
// of the chosen sheet. An index outside the list changes nothing.
void apply_face_sheet(FaceSet& set, const std::vector<FaceSheet>& sheets, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= sheets.size()) return;
  const FaceSheet& chosen = sheets[static_cast<std::size_t>(index)];
  // Takes the first copy of the chosen sheet that has a palette. If no copy has one, nothing is
  // redirected, since pixels and palette have to be switched together.
  std::size_t i = 0;
  while (i < chosen.addresses.size() && (i >= chosen.palettes.size() || chosen.palettes[i] == 0)) ++i;
  if (i == chosen.addresses.size()) return;
  const u32 target = chosen.addresses[i];
  const u32 palette = chosen.palettes[i];
  for (const FaceSheet& sheet : sheets) {
    for (std::size_t j = 0; j < sheet.addresses.size(); ++j) {
      viewer_set_alias(sheet.addresses[j], target);
      set.aliases.push_back(sheet.addresses[j]);
      // A copy without a found palette holds 0 here; that 0 is no address and must not be
      // redirected.
      if (j < sheet.palettes.size() && sheet.palettes[j] != 0) {
        viewer_set_alias(sheet.palettes[j], palette);
        set.aliases.push_back(sheet.palettes[j]);
      }
    }
  }
}

void apply_faces() {
  std::array<FaceSet, 2>& faces = viewer_faces();
  // Both sets are cleared before either is applied. Clearing inside the loop below could remove a
  // redirection the other set had just made at a shared address.
  for (FaceSet& set : faces) remove_aliases(set);
  // Actor 0 goes last, so where both sets hold the same address its redirection is the later call.
  for (int actor = 1; actor >= 0; --actor) {
    FaceSet& set = faces[static_cast<std::size_t>(actor)];
    // expression counts from 1, with 0 leaving the game's own eyes: expression 3 picks
    // eye_sheets[2]. mouth is used as an index from 0. Mouths are redirected only while speaking
    // is set.
    if (set.expression > 0) apply_face_sheet(set, set.eye_sheets, set.expression - 1);
    if (set.speaking) apply_face_sheet(set, set.mouth_sheets, set.mouth);
  }
  if (palette_report_on()) report_palettes();
}

// Replaces an actor's set when its character is loaded. The chosen expression and the speaking
// switch carry over to the new character; the sheets, addresses and aliases start afresh.
void load_actor_faces(kelprun::Runtime& runtime, int actor, const std::string& code) {
  FaceSet& set = viewer_faces()[static_cast<std::size_t>(actor)];
  const i32 expression = set.expression;
  const bool speaking = set.speaking;
  // The palettes seen in drawing stay valid only for the same character code, and they must be
  // moved out before the set is reset below.
  std::map<u32, u32> drawn = set.code == code ? std::move(set.drawn_palettes) : std::map<u32, u32>{};
  remove_aliases(set);
  set = FaceSet{};
  set.expression = expression;
  set.speaking = speaking;
  set.code = code;
  set.drawn_palettes = std::move(drawn);
  set.eye_sheets = sheets_of_entry(runtime, code, "0099", "eye");
  set.mouth_sheets = sheets_of_entry(runtime, code, "0098", "mouth");
  // Pixels come before palettes: find_sheet_cluts starts its search at the addresses these two
  // calls fill in.
  find_sheet_pixels(runtime, kFaceSearchStart, kFaceSearchLength, set.eye_sheets);
  find_sheet_pixels(runtime, kFaceSearchStart, kFaceSearchLength, set.mouth_sheets);
  find_sheet_cluts(runtime, set.eye_sheets);
  find_sheet_cluts(runtime, set.mouth_sheets);
  log_loaded(set, actor);
  apply_faces();
}

}  // namespace talvok
