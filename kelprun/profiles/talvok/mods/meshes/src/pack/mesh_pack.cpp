/*
 * Holds the one mesh pack record and loads replacement meshes for it on demand. meshes_setup reads
 * the environment once, picks the folder and fills the record's tables through read_meshes_ini.
 * load_mesh_file then turns a key into a mesh on first request and keeps the outcome, a mesh in
 * loaded or a key in failed, so that later requests do not read the file again. reset_mesh_pack
 * swaps in a new record, which ends the references and mesh pointers taken from the old one.
 */
#include "talvok/mesh_pack/mesh_pack.h"

#include <iostream>
#include <optional>
#include <string>

#include "kelprun/env.h"
#include "pack/meshes_ini.h"
#include "talvok/mesh_pack/glb_reader.h"
#include "talvok/mesh_pack/obj_reader.h"
#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"
#include "talvok/mods/program_folder.h"

namespace talvok {

namespace fs = std::filesystem;
using kelprun::u64;

namespace {

// The largest meshes.ini read.
constexpr std::size_t kListFileLimit = std::size_t{16} << 20;

std::unique_ptr<MeshPackState>& pack_record() {
  static std::unique_ptr<MeshPackState> record = std::make_unique<MeshPackState>();
  return record;
}

// The dump limit as an unsigned decimal number; text that is no number gives 0.
u64 read_limit(std::string_view text) {
  u64 value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    const u64 digit = static_cast<u64>(c - '0');
    // Tests before multiplying, so a value too large stays at the maximum instead of wrapping. For
    // 18446744073709551616 the last digit 6 allows at most 1844674407370955160 before it, and the
    // value is one more.
    value = value > (~u64{0} - digit) / 10 ? ~u64{0} : value * 10 + digit;
  }
  return value;
}

// The mesh's file read by the reader its extension names.
bool read_mesh(const fs::path& path, MeshPackMesh& mesh, std::string& error) {
  // Any other extension goes to the OBJ reader.
  if (ascii_lower(narrow_text(path.extension())) == ".glb") return load_glb(path, mesh, error);
  return load_obj(path, mesh, error);
}

void log_loaded(const MeshPackState& pack, u64 key, const fs::path& path, const MeshPackMesh& mesh) {
  std::cout << "[meshes] " << format_key16(key);
  if (path.filename() == "-") {
    std::cout << " drawn as nothing";
  } else {
    std::cout << " replaced by " << narrow_text(path.filename());
  }
  std::cout << ": " << mesh.vertex_count() << " vertices, " << mesh.triangle_count() << " triangles"
            << (mesh.joints.empty() ? ", bone weights from the game's nearest vertices" : ", its own bone weights");
  // close_mesh_group fills groups and group_names together, which the call of at relies on.
  if (const auto group = pack.groups.find(key); group != pack.groups.end()) {
    std::cout << "; group " << pack.group_names.at(key) << ", " << group->second.size() << " strip(s) suppressed";
  }
  for (std::size_t i = 0; i < mesh.textures.size(); ++i)
    std::cout << (i == 0 ? ", only with texture " : ", ") << format_key16(mesh.textures[i]);
  std::cout << "\n";
}

}  // namespace

MeshPackState& mesh_pack() { return *pack_record(); }
void reset_mesh_pack() { pack_record() = std::make_unique<MeshPackState>(); }

void meshes_setup() {
  MeshPackState& s = mesh_pack();
  if (s.set_up) return;
  s.set_up = true;
  if (kelprun::env_begins_with("TALVOK_MESHES", '0')) s.replace = false;
  if (kelprun::env_begins_with("TALVOK_DUMP_MESHES", '1')) s.dump = true;
  if (const auto limit = kelprun::env_value("TALVOK_DUMP_MESHES_MAX"); limit && !limit->empty()) {
    s.dump_limit = read_limit(*limit);
  }
  const std::optional<std::string_view> dir = kelprun::env_value("TALVOK_MESH_DIR");
  const std::optional<fs::path> named = dir && !dir->empty() ? utf8_path(*dir) : std::nullopt;
  if (dir && !dir->empty() && !named) std::cout << "[meshes] TALVOK_MESH_DIR is not UTF-8; the default folder is used\n";
  // An unset, empty or badly encoded folder name leads to the default folder.
  s.folder = named ? *named : program_folder() / "mods" / "meshes";
  if (s.replace) read_meshes_ini();
  if (!s.replace && !s.dump) return;
  std::cout << "[meshes] " << s.replacements.size() << " replacement(s), " << s.groups.size() << " group(s) in "
            << narrow_text(s.folder);
  if (!s.replace) std::cout << " (replacement off)";
  if (s.dump) std::cout << "; dumping new meshes to dump/";
  std::cout << "\n";
}

void read_meshes_ini() {
  MeshPackState& s = mesh_pack();
  s.replacements.clear();
  // Clearing loaded destroys the meshes, so pointers from load_mesh_file end here; clearing failed
  // lets bad files be tried again.
  s.loaded.clear();
  s.failed.clear();
  s.groups.clear();
  s.suppressed.clear();
  s.group_names.clear();
  s.group_textures.clear();
  // The folder is scanned before the list is read so that a meshes.ini line replaces the file
  // found for the same key.
  scan_mesh_folder(s);
  // A list that cannot be read counts as empty.
  const std::optional<std::string> text = read_mod_file(s.folder / "meshes.ini", kListFileLimit);
  read_meshes_ini_text(s, text ? std::string_view(*text) : std::string_view());
}

MeshPackMesh* load_mesh_file(u64 key) {
  MeshPackState& s = mesh_pack();
  const auto entry = s.replacements.find(key);
  if (entry == s.replacements.end() || s.failed.contains(key)) return nullptr;
  if (const auto it = s.loaded.find(key); it != s.loaded.end()) return it->second.get();
  const fs::path& path = entry->second;
  auto mesh = std::make_unique<MeshPackMesh>();
  if (path.filename() == "-") {
    // Marked complete though empty, so no normals are worked out for it.
    mesh->has_normals = true;
    mesh->has_texcoords = true;
  } else if (std::string error; !read_mesh(path, *mesh, error)) {
    std::cout << "[meshes] " << narrow_text(path) << " " << error << "; left out\n";
    s.failed.insert(key);
    return nullptr;
  }
  if (!mesh->has_normals) mesh_normals_from_faces(*mesh);
  if (const auto group = s.groups.find(key); group != s.groups.end()) {
    // Strip 0 is the anchor and suppressed strip i sits at i + 1, the same number mark_suppressed
    // stores: two suppressed keys make three entries.
    mesh->group_strips.resize(group->second.size() + 1);
    mesh->group_strips[0].key = key;
    for (std::size_t i = 0; i < group->second.size(); ++i) mesh->group_strips[i + 1].key = group->second[i];
    if (const auto textures = s.group_textures.find(key); textures != s.group_textures.end()) {
      mesh->textures = textures->second;
    }
  }
  log_loaded(s, key, path, *mesh);
  // The map owns the mesh through a pointer, so the address returned holds while other meshes are
  // added.
  return s.loaded.emplace(key, std::move(mesh)).first->second.get();
}

}  // namespace talvok
