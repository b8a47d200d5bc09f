/*
 * Maps guest paths that begin with "ms0:" to host paths under a configured root, and reports how
 * much room that root has left. The root and an optional free-room function sit in one
 * process-wide state, set through the two setters. Resolving a path walks it part by part and
 * gives up on anything that would lead out of the root; it does not require the target to exist,
 * so callers test that themselves.
 */
#include <sys/statvfs.h>

#include <system_error>

#include "talvok/disc/disc_path.h"
#include "talvok/io/memstick.h"

namespace talvok {
namespace fs = std::filesystem;

namespace {

struct MemstickState {
  fs::path root;
  std::function<kelprun::u64()> free_room;
};

MemstickState& state() {
  static MemstickState memstick;
  return memstick;
}

// `path` with every link resolved lies inside `root` (both made absolute and normal).
bool stays_inside(const fs::path& root, const fs::path& path) {
  std::error_code error;
  const fs::path inside = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  // Compared part by part, not as text: "/a/ms" is a textual prefix of "/a/msx" but not a folder
  // above it.
  auto at = inside.begin();
  for (auto part = base.begin(); part != base.end(); ++part, ++at) {
    if (part->empty()) continue;
    if (at == inside.end() || *at != *part) return false;
  }
  return true;
}

}  // namespace

void set_memstick_root(const fs::path& root) { state().root = root; }
const fs::path& memstick_root() { return state().root; }
void set_memstick_free_room(std::function<kelprun::u64()> free_room) { state().free_room = std::move(free_room); }

bool names_memstick(std::string_view guest_path) { return starts_with_ignoring_case(guest_path, "ms0:"); }

std::optional<fs::path> resolve_memstick_path(const fs::path& root, std::string_view guest_path) {
  if (root.empty() || !names_memstick(guest_path)) return std::nullopt;
  // Drops the 4 characters of "ms0:". Empty and "." parts are skipped below, so "ms0:/A//./B"
  // becomes root/A/B.
  std::string_view rest = guest_path.substr(4);
  fs::path host = root;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("/\\");
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\0') != std::string_view::npos) return std::nullopt;
    host /= std::string(part);
    std::error_code error;
    // Checked after each part, so a link halfway along the path is caught as well as one at its
    // end. A part that does not exist is no link and passes.
    if (fs::is_symlink(fs::symlink_status(host, error)) && !stays_inside(root, host)) return std::nullopt;
  }
  return host;
}

kelprun::u64 memstick_free_bytes() {
  if (state().free_room) return state().free_room();
  // The nearest folder that exists: the memory stick's folder may not be made yet.
  std::error_code error;
  fs::path at = fs::absolute(state().root, error);
  while (!at.empty() && !fs::exists(at, error)) {
    // The file system's root is its own parent; without this the climb would not end.
    if (at == at.parent_path()) break;
    at = at.parent_path();
  }
  struct statvfs room {};
  if (at.empty() || statvfs(at.c_str(), &room) != 0) return 0;
  return static_cast<kelprun::u64>(room.f_bavail) * room.f_frsize;
}

}  // namespace talvok
