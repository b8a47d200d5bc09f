#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/viewer/viewer_state.h"

namespace kelprun {
class Runtime;
}

// The actors' eye and mouth sheets: read from the character's pack, found in guest RAM, and
// shown through the renderer's alias map.
namespace talvok {

inline constexpr kelprun::u32 kFaceSearchStart = 0x08800000;
inline constexpr kelprun::u32 kFaceSearchLength = 0x01800000;

// The sheets of a .ttd entry whose record names begin with the prefix.
std::vector<FaceSheet> read_face_sheets(std::span<const kelprun::u8> entry, std::string_view prefix);
// Every 16-byte-aligned offset of the range holding a sheet's bytes.
void find_sheet_pixels(const kelprun::Runtime& runtime, kelprun::u32 start, kelprun::u32 length,
                       std::vector<FaceSheet>& sheets);
// The palette after each found copy (within 1024 bytes), 0 when none matches.
void find_sheet_cluts(const kelprun::Runtime& runtime, std::vector<FaceSheet>& sheets);
// (Re)loads actor 0 or 1's sheets for the code and applies the faces.
void load_actor_faces(kelprun::Runtime& runtime, int actor, const std::string& code);
// Removes every face alias, then makes those both actors' switches ask for (actor 1 last).
void apply_faces();
void apply_face_sheet(FaceSet& set, const std::vector<FaceSheet>& sheets, int index);
// Sheets whose list of found addresses is not empty.
int found_sheet_count(const std::vector<FaceSheet>& sheets);
// No eye sheet found, or mouth sheets of which fewer than two were found.
bool face_set_incomplete(const FaceSet& set);

}  // namespace talvok
