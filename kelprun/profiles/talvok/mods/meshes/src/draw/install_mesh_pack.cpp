#include "talvok/gpu/draw_hooks.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_dump.h"

namespace talvok {

void install_mesh_pack() {
  DrawHooks& hooks = draw_hooks();
  hooks.mesh_reload = reload_meshes;
  hooks.mesh_active = mesh_pack_active;
  hooks.mesh_replacement = mesh_path;
  // Asked at exit: the last frame's strips are written as groups first.
  hooks.meshes_dumped = [] {
    flush_groups();
    return mesh_dump_count();
  };
}

}  // namespace talvok
