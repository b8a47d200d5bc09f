/*
 * Reads the fighters of the select screen, with their picture cells and names, into one shared
 * set. The first call to lobby_faces or face_entry loads the set from the disc through the runtime
 * held by the menu picture set, so that source must be set first. Later calls use what was loaded
 * until reset_lobby_faces clears it.
 */
#include "talvok/menu_pictures/lobby_faces.h"

#include <cstring>
#include <iostream>

#include "talvok/io/pack_reads.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/roster_names.h"
#include "talvok/menu_pictures/ttd_pictures.h"

namespace talvok {
namespace {

constexpr std::size_t kSlotsAt = 976496;
constexpr int kSlots = 63;
constexpr std::size_t kSlotSize = 52;
constexpr u32 kCharacterNumbers = 92;
constexpr const char* kSheetPack = "disc0:/PSP_GAME/USRDIR/data/fpack/2d/chrsel/0100.fpk";
constexpr const char* kSheetSet = "2d/chrsel/0001.ttd";

// Reads little-endian and checks no bounds: the caller must make sure that four bytes remain at
// the offset.
u32 word_at(const std::vector<u8>& bytes, std::size_t at) {
  return u32(bytes[at]) | u32(bytes[at + 1]) << 8 | u32(bytes[at + 2]) << 16 | u32(bytes[at + 3]) << 24;
}

// Copies the bits into a signed value, so 0xFFFFFFFF becomes -1, which rect_inside later refuses
// as a position.
int int_at(const std::vector<u8>& bytes, std::size_t at) {
  const u32 w = word_at(bytes, at);
  int out = 0;
  std::memcpy(&out, &w, sizeof out);
  return out;
}

std::string fighter_name(const std::string& code) {
  const auto it = roster_names().find(code);
  return it != roster_names().end() ? it->second : extra_fighter_name(code);
}

}  // namespace

LobbyFaceSet& lobby_face_set() {
  static LobbyFaceSet set;
  return set;
}

void reset_lobby_faces() { lobby_face_set() = LobbyFaceSet{}; }

// The long long parameters let x + w be summed without overflow even when a slot holds 0x7FFFFFFF.
bool rect_inside(const MenuPicture& picture, long long x, long long y, long long w, long long h) {
  return picture.loaded() && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= picture.width &&
         y + h <= picture.height;
}

// Appends to the set, keeping faces and fighters in step, index for index. Missing sheets do not
// fail it: the faces are still listed, and drawing checks the sheets.
bool fill_lobby_faces(LobbyFaceSet& set, const std::vector<u8>& select_data, const std::vector<u8>& sheets) {
  if (select_data.size() < kSelectDataSize) return false;
  find_ttd_picture(sheets, "cha_sel_01", set.icon_sheet);
  find_ttd_picture(sheets, "cha_sel_02", set.plate_sheet);
  for (int slot = 0; slot < kSlots; ++slot) {
    // The last slot, 62, starts at 976496 + 62 * 52 = 979720 and ends at 979772.
    const std::size_t at = kSlotsAt + kSlotSize * static_cast<std::size_t>(slot);
    const u32 number = word_at(select_data, at);
    if (number == 0 || number >= kCharacterNumbers) continue;
    const std::string code = character_code(number);
    bool seen = false;
    // The first slot of a code wins; a later one would add the fighter to the list twice.
    for (const LobbyFace& face : set.faces) seen = seen || face.code == code;
    if (seen) continue;
    set.faces.push_back({code, int_at(select_data, at + 28), int_at(select_data, at + 32), int_at(select_data, at + 36),
                         int_at(select_data, at + 40), int_at(select_data, at + 44), int_at(select_data, at + 48)});
    set.fighters.emplace_back(code, fighter_name(code));
  }
  return true;
}

void load_lobby_faces() {
  LobbyFaceSet& set = lobby_face_set();
  kelprun::Runtime* runtime = menu_picture_set().runtime;
  if (set.done || runtime == nullptr) return;
  // Set before reading, so a failed load is neither retried nor logged again. A call without a
  // runtime returns earlier and leaves a later call free to try.
  set.done = true;
  std::string error;
  const auto select_data = read_pack_entry(*runtime, kSelectDataPack, kSelectData, error);
  const bool whole = select_data && select_data->size() >= kSelectDataSize;
  const auto sheets = whole ? read_pack_entry(*runtime, kSheetPack, kSheetSet, error) : std::nullopt;
  if (!sheets || !fill_lobby_faces(set, *select_data, *sheets)) {
    std::cout << "[lobby] the select screen's faces are not there" << (error.empty() ? "" : ": ") << error << "\n";
    return;
  }
  std::cout << "[lobby] faces: " << set.faces.size() << " fighters, icon sheet " << set.icon_sheet.width << "x"
            << set.icon_sheet.height << "\n";
}

const std::vector<std::pair<std::string, std::string>>& lobby_faces() {
  load_lobby_faces();
  return lobby_face_set().fighters;
}

// An unknown code gets the first face, and null means that there are no faces at all. The pointer
// leads into the shared vector, so it must not be kept across reset_lobby_faces.
const LobbyFace* face_entry(const std::string& code) {
  load_lobby_faces();
  const std::vector<LobbyFace>& faces = lobby_face_set().faces;
  for (const LobbyFace& face : faces) {
    if (face.code == code) return &face;
  }
  return faces.empty() ? nullptr : &faces.front();
}

}  // namespace talvok
