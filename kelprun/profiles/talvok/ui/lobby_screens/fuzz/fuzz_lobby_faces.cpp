// Fuzzed bytes as the select screen's data of a user's disc: the first 3,276 bytes are the 63
// slot records, the rest the sheets' picture set. The faces are read and a card drawn with
// each; every canvas pixel stays opaque and every face's code is a character's.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kelprun/env.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/lobby_widgets.h"
#include "talvok/menu_pictures/roster_names.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kelprun::env_default("FONTCONFIG_FILE", TALVOK_PINNED_FONTS);  // the fonts the tests draw with
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvok;
  constexpr std::size_t kSlotBytes = 63 * 52;
  std::vector<u8> select(kSelectDataSize, 0);
  const std::size_t slots = size < kSlotBytes ? size : kSlotBytes;
  std::copy(data, data + slots, select.begin() + 976496);
  const std::vector<u8> sheets(data + slots, data + size);
  reset_lobby_faces();
  LobbyFaceSet& set = lobby_face_set();
  set.done = true;
  if (!fill_lobby_faces(set, select, sheets)) std::abort();
  if (set.faces.size() != set.fighters.size() || set.faces.size() > 63) std::abort();
  Canvas canvas;
  for (const LobbyFace& face : set.faces) {
    if (face.code.empty() || face.code == "cmn") std::abort();
    FighterCardView card;
    card.present = true;
    card.fighter = face.code;
    card.name = fighter_display_name(face.code);
    draw_fighter_card(canvas, face.icon_x % 600 - 60, face.icon_y % 400 - 60, 218, 146, card, true, "");
    draw_face(canvas, face.code, face.plate_x % 600 - 60, face.plate_y % 400 - 60, 50);
  }
  for (const u32 pixel : canvas.pixels) {
    if ((pixel >> 24) != 0xFF) std::abort();
  }
  return 0;
}
