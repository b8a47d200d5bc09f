#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "kelprun/types.h"

// The memory stick "ms0:" as the file calls see it: read only, over the save store's
// memory-stick folder. Paths are resolved inside the folder component by component.
namespace talvok {

// The folder (host/program sets it with the save store's); empty: no memory stick.
void set_memstick_root(const std::filesystem::path& root);
const std::filesystem::path& memstick_root();
// The free room sceIoDevctl reports, in bytes; unset: the folder's file system (statvfs).
void set_memstick_free_room(std::function<kelprun::u64()> free_room);

bool names_memstick(std::string_view guest_path);
// The host path of a "ms0:" path inside `root`; nothing for another device, a ".."
// component, or a link (at any component) that leads out of the folder.
std::optional<std::filesystem::path> resolve_memstick_path(const std::filesystem::path& root,
                                                           std::string_view guest_path);

// The free room of the memory stick in bytes (0 when it cannot be measured).
kelprun::u64 memstick_free_bytes();

}  // namespace talvok
