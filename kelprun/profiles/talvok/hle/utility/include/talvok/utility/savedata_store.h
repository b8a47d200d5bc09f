#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/utility/utility_state.h"

namespace kelprun {
class Runtime;
}

// The memory-stick folder tree in which the game's saves live as plain files.
namespace talvok {

inline constexpr u32 kSavedataBroken = 0x80110306;
inline constexpr u32 kSavedataNoData = 0x80110307;
inline constexpr u32 kSavedataBadKey = 0x80110308;
inline constexpr u32 kSavedataNoFile = 0x80110309;
inline constexpr u32 kSavedataBufferTooSmall = 0x80110328;
inline constexpr u32 kSavedataWriteFailed = 0x80110383;
inline constexpr u32 kSavedataSaveBadKey = 0x80110388;

// The root of the tree: TALVOK_MEMSTICK_DIR, else "memstick" beside the program (main decides).
void set_memstick_dir(const std::filesystem::path& root);
const std::filesystem::path& memstick_dir();

// root/PSP/SAVEDATA/<game><save>, the save name "<>" counting as empty. The names' bytes are
// used as they are.
std::filesystem::path savedata_folder(std::string_view game, std::string_view save);

// Reads the save into the request; 0 or a result code and a description for the log.
u32 savedata_load(kelprun::Runtime& runtime, u32 request, u32 request_size,
                  const SavedataNames& names, std::string& description);
// Writes the save from the request, each file replaced atomically and PARAM.SFO last.
u32 savedata_save(kelprun::Runtime& runtime, u32 request, u32 request_size,
                  const SavedataNames& names, std::string& description);

}  // namespace talvok
