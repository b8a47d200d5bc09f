#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "talvok/canvas/canvas.h"

// The select screen's fighters as the lobby shows them: a 50 x 50 face in the icon sheet and a
// name plate in the plate sheet per fighter, read once from the user's disc. Main thread only.
namespace talvok {

struct LobbyFace {
  std::string code;
  int icon_x = 0;
  int icon_y = 0;
  int plate_x = 0;
  int plate_y = 0;
  int plate_w = 0;
  int plate_h = 0;
};

struct LobbyFaceSet {
  bool done = false;  // tried once (not before the menu pictures' runtime is known)
  std::vector<LobbyFace> faces;                              // select-screen order
  std::vector<std::pair<std::string, std::string>> fighters;  // (code, display name), same order
  MenuPicture icon_sheet;                                    // "cha_sel_01"
  MenuPicture plate_sheet;                                   // "cha_sel_02"
};

inline constexpr const char* kSelectDataPack = "disc0:/PSP_GAME/USRDIR/data/fpack/cmn/1000.fpk";
inline constexpr const char* kSelectData = "2d/chrsel/0000.seq";
inline constexpr std::size_t kSelectDataSize = 979772;

LobbyFaceSet& lobby_face_set();
// A fresh set: nothing read.
void reset_lobby_faces();
// Fills the set from the select screen's data and the two sheets (their dictionary's bytes):
// empty slots and character numbers of 92 or more are skipped, a fighter seen before keeps its
// first slot. False, with nothing filled, when the data is shorter than the select screen's.
bool fill_lobby_faces(LobbyFaceSet& set, const std::vector<u8>& select_data, const std::vector<u8>& sheets);
// Reads the faces once the menu pictures' runtime is known; logs "[lobby] faces: " with the
// count and the icon sheet's size, or why they are not there.
void load_lobby_faces();
// The (code, display name) pairs; empty when the data is missing.
const std::vector<std::pair<std::string, std::string>>& lobby_faces();
// The face of that code, else the first one; null only when there are none.
const LobbyFace* face_entry(const std::string& code);

// Whether the rectangle lies inside the picture (a disc's words need not).
bool rect_inside(const MenuPicture& picture, long long x, long long y, long long w, long long h);

}  // namespace talvok
