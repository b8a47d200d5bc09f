/*
 * Connects the texture mods to the renderer and the settings file by filling their tables of
 * hooks. For a texture, `replacement` asks the packs first, then the listed pictures, then the
 * banners, and the first picture found wins. Settings lines and reload requests travel through the
 * same kind of function pointers. Nothing is loaded here; the list sets itself up when
 * textures_active is first called.
 */
#include "talvok/texture_mods/install_texture_mods.h"

#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/reskin/reskin.h"
#include "talvok/settings/settings_file_hooks.h"
#include "talvok/texture_mods/pack_lookup.h"
#include "talvok/texture_mods/system_banners.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_mods_settings.h"
#include "talvok/texture_mods/texture_packs.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

void install_texture_mods() {
  TextureModsHooks& hooks = texture_mods_hooks();
  hooks.take_reload = take_texture_reload;
  hooks.reload = reload_textures;
  hooks.active = [](kelprun::i32 width, kelprun::i32 height) {
    // Both calls are made before the result is combined, so the list's set-up runs even when a
    // pack is already active.
    const bool list = textures_active();
    const bool packs = texture_packs_active();
    return packs || list || banners_active(width, height);
  };
  hooks.replacement = [](const TextureDescriptor& texture, kelprun::u64 key,
                         std::span<const kelprun::u32> texels) -> const RgbaPicture* {
    if (texture_packs_active()) {
      // A pack is searched by the texture's description and texels, while the list below goes by
      // the cache key; a miss here falls through to the list.
      if (const RgbaPicture* picture = find_pack_replacement(texture, texels)) return picture;
    }
    if (textures_active()) {
      if (const RgbaPicture* picture = find_texture_replacement(key, texture.width, texture.height)) return picture;
    }
    return banners_active(texture.width, texture.height)
               ? banner_picture(key, texels.data(), texture.width, texture.height)
               : nullptr;
  };
  hooks.offer_dump = [](const TextureDescriptor& texture, kelprun::u64 key, std::span<const kelprun::u32> texels) {
    // True for replacements alone as well, so dump_texture checks the dump switch again itself.
    if (textures_active()) {
      dump_texture(key, texels, texture.width, texture.height, texture.address, texture.format, texture.clut_address,
                   texture.frame);
    }
  };
  hooks.reskin_swap = reskin_swap;
  hooks.latch_light_frame = latch_light_frame;
  vulkan_set_light_frame_source(reskin_light_frame);
  hooks.list_active = textures_active;
  hooks.textures_dumped = textures_dumped;
  draw_hooks().texture_linear = texture_linear;
  settings_file_hooks().read_texture_settings = read_texture_settings;
  settings_file_hooks().write_texture_settings = write_texture_settings;
}

}  // namespace talvok
