#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/col_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

// The fighters' test assets: a one-bone body model (its bone the root node "Y", a board of
// the colour standing on it) and a pack of two of them, "first.gmo" (grey) and "second.gmo"
// (blue; one model each: instances of one model share its bones), with a stage room
// "room.col" when given.
namespace fighter_assets {

std::vector<kelprun::u8> one_bone_model(kelprun::u32 colour);
// The same body with one more bone, "ago" (node 55, the face's), a child of the root at its
// place, drawing nothing.
std::vector<kelprun::u8> face_bone_model(kelprun::u32 colour);
// The pack's members: the two models and the room when given.
std::vector<talvok::disc_writer::FpkMember> fighters_members(
    const std::optional<talvok::asset_writer::ColFile>& room = std::nullopt);
std::string fighters_pack(const std::optional<talvok::asset_writer::ColFile>& room = std::nullopt);

// The characters' codes by id, from the game's character table (a CSV file).
std::map<int, std::string> character_codes(const std::string& csv_path);
// A character package whose script holds, with a global area of `words` words (2928: a
// fighter object's).
std::string holding_package(int words = 2928);

// A holding character package that carries a special-move command list after its script:
// each command's byte code, bound with flags and condition 0. `list` is the list's offset from
// the package's data base (its first byte), as the code offsets in the list are.
struct CommandPackage {
  std::string bytes;
  kelprun::u32 list = 0;
};
CommandPackage commands_package(const std::vector<std::vector<kelprun::u32>>& commands);

// A shot the shooting package's definition makes: a kind-0 shot of one sphere (radius in
// hundredths) on the owner's root, at the start offset (hundredths) along the launch pitch, at
// the speed (hundredths an update) with the vertical speed and its change an update, of the
// life, its damage, hit limit and hit-stop frames, its class flags, behaviour flags 0x40 | 0x200 (no bounds
// end, unlinked) and the extra ones; a contact factor other than 0 is given to the shot after
// it is fired.
struct ShotDefinition {
  unsigned class_flags = 0;
  unsigned behaviour_flags = 0;
  float contact_factor = 0.0f;
  int radius = 30;
  int start_offset[3] = {0, 100, 50};
  int pitch = 0x4000;
  int speed = 10;
  float vertical_speed = 0.0f;
  float vertical_change = 0.0f;
  int life = 60;
  int damage = 30;
  int hit_limit = 1;
  int hit_stop = 0;
};

// A character package whose script fires the definitions' shots, in order, through the shot
// commands (the row tables of its object slot, a column each, then the fires) each time its
// fighter's input word +7036 has a button (0xF0) pressed, looking once a frame, or once after
// `fire_after` frames when that is 0 or more; its global area a fighter object's.
std::string shooting_package(int slot, const std::vector<ShotDefinition>& shots, int fire_after = -1);

}  // namespace fighter_assets
