/*
 * Builds the pack's replacement and group tables from the folder listing and from meshes.ini.
 * read_meshes_ini_text goes through the lines with one open group as its state; a section header
 * or the end of the text closes that group and stores it under its anchor key. Strips are marked
 * as suppressed only after the last line, because a group may name a key that becomes an anchor
 * further down. Bad lines are logged and left out, and reading goes on.
 */
#include "pack/meshes_ini.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"

namespace talvok {

namespace fs = std::filesystem;
using kelprun::u64;

namespace {

// The [group.<name>] section being read.
struct OpenGroup {
  bool open = false;
  std::string name;
  std::optional<u64> anchor;
  std::vector<u64> suppress;
  std::vector<u64> textures;
};

// Anchors in the order their sections first closed, so that the first group in the file keeps
// a strip two groups name.
using AnchorOrder = std::vector<u64>;

void close_mesh_group(MeshPackState& pack, OpenGroup& group, AnchorOrder& order) {
  if (group.open) {
    if (!group.anchor) {
      std::cout << "[meshes] meshes.ini group " << group.name << " has no \"<HASH> = file\" line; left out\n";
    } else if (group.suppress.empty()) {
      std::cout << "[meshes] meshes.ini group " << group.name << " suppresses nothing; its anchor is an ordinary replacement\n";
    } else {
      // Tested before groups gets its entry below. A second section with the same anchor takes
      // over the strips and name but keeps the first one's place in the order.
      if (!pack.groups.contains(*group.anchor)) order.push_back(*group.anchor);
      pack.groups[*group.anchor] = group.suppress;
      pack.group_names[*group.anchor] = group.name;
      if (!group.textures.empty()) pack.group_textures[*group.anchor] = group.textures;
    }
  }
  // Runs when no group was open too, so nothing of one section reaches the next.
  group = OpenGroup{};
}

// The keys of a "texture" or "suppress" value, commas counting as spaces; a bad token is one
// line and skipped.
void read_key_list(std::string value, int n, bool texture, std::vector<u64>& keys) {
  for (char& c : value)
    if (c == ',') c = ' ';
  std::size_t i = 0;
  while (true) {
    i = value.find_first_not_of(" \t\r\n\v\f", i);
    if (i == std::string::npos) return;
    // The last token may have no space after it; min turns the npos into the size, and the next
    // search then ends the loop.
    const std::size_t j = std::min(value.find_first_of(" \t\r\n\v\f", i), value.size());
    const std::string_view token = std::string_view(value).substr(i, j - i);
    i = j;
    if (const auto key = parse_key16(token)) {
      keys.push_back(*key);
    } else {
      std::cout << "[meshes] meshes.ini line " << n << ": " << (texture ? "texture " : "") << "\"" << token
                << "\" is not 16 hex digits; left out\n";
    }
  }
}

void start_section(MeshPackState& pack, OpenGroup& group, AnchorOrder& order, const std::string& line) {
  close_mesh_group(pack, group, order);
  const std::size_t close = line.find(']');
  // For "[group.arm]" close is 10, and 9 characters from 1 give "group.arm". Without a ']' the
  // rest of the line is taken.
  const std::string name = trim(std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
  // The prefix may be in any case, and at least one character must follow it; the group name keeps
  // its own case.
  if (name.size() > 6 && ascii_lower(name).starts_with("group.")) {
    group.open = true;
    group.name = trim(std::string_view(name).substr(6));
  }
}

void read_line(MeshPackState& pack, OpenGroup& group, const std::string& line, int n) {
  const std::size_t equals = line.find('=');
  if (equals != std::string::npos) {
    const std::string key_text = trim(std::string_view(line).substr(0, equals));
    const std::string value = std::string(line.substr(equals + 1));
    const std::string lower = ascii_lower(key_text);
    if (lower == "texture" || lower == "suppress") {
      const bool texture = lower == "texture";
      if (!group.open) {
        std::cout << "[meshes] meshes.ini line " << n << ": " << lower << " outside a [group.<name>] section; left out\n";
      } else {
        read_key_list(value, n, texture, texture ? group.textures : group.suppress);
      }
      return;
    }
    if (const auto key = parse_key16(key_text)) {
      const std::string file = trim(value);
      // An empty value is passed over without a log line, and a file the folder scan found for the
      // key stays.
      if (file.empty()) return;
      const std::optional<fs::path> path = mod_file_path(pack.folder, file, OutsideFolder::absolute_allowed);
      if (!path) {
        std::cout << "[meshes] meshes.ini line " << n
                  << " names no file inside the folder (not UTF-8, or a \"..\" above it); left out\n";
        return;
      }
      pack.replacements[*key] = *path;
      // Only the first key line names the anchor; later ones in the section are plain
      // replacements.
      if (group.open && !group.anchor) group.anchor = *key;
      return;
    }
  }
  std::cout << "[meshes] meshes.ini line " << n
            << " is not \"<16 hex digits> = file.glb|obj\" or \"suppress = <HASH>, ...\"; left out\n";
}

bool is_anchor(const MeshPackState& pack, u64 key) { return pack.groups.contains(key); }

void mark_suppressed(MeshPackState& pack, const AnchorOrder& order) {
  for (const u64 anchor : order) {
    const std::vector<u64>& strips = pack.groups[anchor];
    const std::string& name = pack.group_names[anchor];
    for (std::size_t j = 0; j < strips.size(); ++j) {
      const u64 key = strips[j];
      if (key == anchor || is_anchor(pack, key)) {
        std::cout << "[meshes] group " << name << ": " << format_key16(key) << " is an anchor itself; not suppressed\n";
      } else if (pack.suppressed.contains(key)) {
        std::cout << "[meshes] group " << name << ": " << format_key16(key) << " is in another group already; left there\n";
      } else {
        // j + 1 because strip 0 is the anchor itself in load_mesh_file's group_strips.
        pack.suppressed[key] = SuppressedStrip{anchor, static_cast<kelprun::i32>(j + 1)};
        if (pack.replacements.erase(key) != 0) {
          std::cout << "[meshes] " << format_key16(key) << " has a file of its own but group " << name
                    << " suppresses it; the group wins\n";
        }
      }
    }
  }
}

}  // namespace

void scan_mesh_folder(MeshPackState& pack) {
  std::error_code error;
  if (!fs::is_directory(pack.folder, error)) return;
  // A listing that fails part-way keeps what it found.
  for (fs::directory_iterator it(pack.folder, error), end; !error && it != end; it.increment(error)) {
    // A separate error code, so that one unreadable entry is skipped without ending the listing.
    std::error_code entry_error;
    if (!it->is_regular_file(entry_error)) continue;
    const std::string extension = ascii_lower(narrow_text(it->path().extension()));
    if (extension != ".glb" && extension != ".obj") continue;
    const std::optional<u64> key = parse_key16(narrow_text(it->path().stem()));
    if (!key) continue;
    // The listing has no fixed order: a .glb overwrites an .obj seen earlier, and an .obj seen
    // later finds the key taken.
    if (extension == ".glb" || !pack.replacements.contains(*key)) pack.replacements[*key] = it->path();
  }
}

void read_meshes_ini_text(MeshPackState& pack, std::string_view text) {
  OpenGroup group;
  AnchorOrder order;
  int n = 0;
  while (!text.empty()) {
    const std::string line = trim(take_line(text));
    // Counted before blank lines and comments are skipped, so the logged numbers match the file.
    ++n;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      start_section(pack, group, order, line);
    } else {
      read_line(pack, group, line, n);
    }
  }
  // No header follows the last section, so it is closed here, before the marking that needs all
  // anchors.
  close_mesh_group(pack, group, order);
  mark_suppressed(pack, order);
}

}  // namespace talvok
