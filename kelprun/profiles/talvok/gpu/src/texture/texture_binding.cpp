/*
 * Turns the GE's texture registers into the bound TextureCacheEntry. decode_texture reads the
 * layout and addresses, offers a texture in video memory to the GPU and framebuffer copies first,
 * and otherwise hashes the guest bytes and palette into a key. A hit binds the cached entry; a
 * miss decodes the texels, then gives the prompt swap, the dump and the texture mods their turn,
 * in that order. A texture that is refused leaves bound_texture null and its reason counted. Since
 * the key is made from the content, changed guest bytes lead to another entry and not to an update
 * of the old one.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_decode.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "texture/framebuffer_texture.h"
#include "texture/surface_texture.h"
#include "texture/texture_dump.h"

namespace talvok {

namespace {

u32 texture_address(const std::array<u32, 256>& r) {
  // Bits 16 to 19 of the width register become address bits 24 to 27: a width word of 0x040200
  // with an address word of 0x088000 gives 0x04088000.
  return (r[GE_CMD_TEXTURE_ADDRESS0] & 0xFFFFF0) | ((r[GE_CMD_TEXTURE_WIDTH0] & 0x0F0000) << 8);
}

u32 clut_address(const std::array<u32, 256>& r) {
  return ((r[GE_CMD_CLUT_ADDRESS_UPPER] & 0x0F0000) << 8) | (r[GE_CMD_CLUT_ADDRESS] & 0xFFFFF0);
}

// The ranges are half-open, so ones that merely touch, such as 0 to 16 and 16 to 32, do not
// overlap.
bool overlaps(u64 a, u64 a_length, u64 b, u64 b_length) { return a < b + b_length && b < a + a_length; }

void count(GpuState& g, const char* message) { ++g.statistics.not_drawn[message]; }

// The video-memory steps before a texture is read from guest memory: pending draws into it are
// drawn, and at render scale a framebuffer is copied or written back first. True when a
// framebuffer copy was bound.
bool prepare_video_texture(kelprun::Runtime& runtime, GpuState& g, u32 address, const TextureLayout& t) {
  const u64 size = t.size();
  const u64 video = address & 0x1FFFFF;
  const auto& pending = g.draw.lists.pending_ranges;
  if (std::any_of(pending.begin(), pending.end(),
                  [&](const TargetRange& r) { return overlaps(video, size, r.address & 0x1FFFFF, r.length); })) {
    flush_draws(runtime);
  }
  if (bind_vulkan_surface_texture(address, t)) return true;
  // No GPU texture was bound, so the guest bytes may be read after all, and colour surfaces lying
  // over them are flushed first.
  for (const auto& [id, s] : g.native_surfaces.surfaces) {
    if (!s.is_depth && overlaps(video, size, id & 0x1FFFFF, static_cast<u64>(s.guest_bytes))) flush_native_surface(id);
  }
  if (render_scale() <= 1) return false;
  // With a copy bound, decode_texture returns at once and skips the hash, the cache and the mods.
  if (framebuffer_texture(runtime, address, t.format, t.width, t.height, t.buffer_width, t.swizzled)) return true;
  for (const auto& [surface_address, s] : g.surfaces.colour_surfaces) {
    if (overlaps(video, size, s.video_offset(), s.size())) {
      flush_draws(runtime);
      write_back_surfaces(runtime);
      // One overlap is enough, as the write-back is not asked for a single Surface.
      break;
    }
  }
  return false;
}

void announce_prompts_swapped(GpuState& g) {
  if (g.textures.prompts_swapped_said) return;
  g.textures.prompts_swapped_said = true;
  std::printf("[gpu] menu prompts: cross and circle swapped in the prompt atlas (Western menus)\n");
}

// The profile phases of one decode_texture call.
class TextureProfile {
 public:
  // The constructor starts the timer and the destructor stops it, so the early returns of
  // decode_texture still close the phase they are in.
  explicit TextureProfile(GpuState& g) : g_(g), timer_(g.times.texture_phases) {
    timer_.start(kPhaseFramebuffers, profile_reading(g_));
  }
  ~TextureProfile() { timer_.stop(profile_reading(g_)); }
  TextureProfile(const TextureProfile&) = delete;
  TextureProfile& operator=(const TextureProfile&) = delete;
  void switch_to(TexturePhase phase) { timer_.switch_to(phase, profile_reading(g_)); }

 private:
  GpuState& g_;
  PhaseTimer timer_;
};

// A reload asked for since the last decode: the queued draws are drawn with the old pictures,
// then every texture is decoded, looked up and offered to the dump anew.
void take_texture_mods_reload(kelprun::Runtime& runtime) {
  TextureModsHooks& mods = texture_mods_hooks();
  if (!mods.take_reload || !mods.take_reload()) return;
  // Queued draws may point at cache entries, which the next call destroys, so the flush has to
  // come first.
  flush_draws(runtime);
  clear_texture_cache();
  if (mods.reload) mods.reload();
}

// Whether the texture lies in a framebuffer the game has drawn into (such textures change
// under the game's hands and are never replaced).
bool in_drawn_framebuffer(const GpuState& g, u32 address, u64 size) {
  // Only addresses with 4 in bits 24 to 27 count as video memory; the mask below would otherwise
  // make a main memory address look like one.
  if (((address >> 24) & 0xF) != 4) return false;
  const u64 video = address & 0x1FFFFF;
  for (const auto& [target, length] : g.draw.render_target_ranges) {
    if (overlaps(video, size, target & 0x1FFFFF, length)) return true;
  }
  return false;
}

// The descriptor's fetch callback: context must be the Runtime that describe_texture stored as
// fetch_context.
const u8* fetch_guest_bytes(void* context, u32 address, u32 byte_count) {
  return static_cast<kelprun::Runtime*>(context)->memory.host_pointer(address, byte_count);
}

// The descriptor borrows what it points to: the texture bytes, which may be decode_texture's local
// wrapped buffer, the GE's palette copy and the runtime. It must not be kept beyond the decode.
TextureDescriptor describe_texture(kelprun::Runtime& runtime, const GpuState& g, const TextureLayout& t, u32 address,
                                   u32 clut, std::span<const u8> bytes, u64 cache_key) {
  const auto& r = g.registers.ge_registers;
  TextureDescriptor d;
  d.address = address;
  d.format = static_cast<u32>(t.format);
  d.width = t.width;
  d.height = t.height;
  d.buffer_width = t.buffer_width;
  // Keeps just the two 4-bit size exponents, the same bits decode_texture reads for width and
  // height.
  d.size_word = r[GE_CMD_TEXTURE_SIZE0] & 0xF0F;
  d.clut_format = r[GE_CMD_CLUT_FORMAT] & 0xFFFFFF;
  d.clut_bytes = g.addresses.clut.data();
  d.clut_loaded = g.statistics.clut_bytes;
  d.clut_most_loaded = g.statistics.largest_clut_load;
  d.clut_address = t.format >= 4 ? clut : 0;
  d.bytes = bytes.data();
  d.byte_count = static_cast<u32>(bytes.size());
  d.stride = t.row_bytes();
  d.swizzled = t.swizzled;
  d.frame = gpu_frame_number();
  d.fetch = fetch_guest_bytes;
  d.fetch_context = &runtime;
  d.cache_key = cache_key;
  return d;
}

// The texture mods' turn on a freshly decoded texture: a picture takes the entry's place (its
// size, scale and pixels), or the texture is offered to the dump.
void replace_texture(kelprun::Runtime& runtime, GpuState& g, const TextureLayout& t, u32 unaliased, u32 clut,
                     std::span<const u8> bytes, u64 cache_key, TextureCacheEntry& entry) {
  TextureModsHooks& mods = texture_mods_hooks();
  const TextureDescriptor descriptor = describe_texture(runtime, g, t, unaliased, clut, bytes, cache_key);
  const RgbaPicture* picture = mods.replacement ? mods.replacement(descriptor, entry.content_key, entry.texels) : nullptr;
  if (picture == nullptr) {
    if (mods.offer_dump) mods.offer_dump(descriptor, entry.content_key, entry.texels);
    return;
  }
  entry.width = picture->width;
  entry.height = picture->height;
  // Whole-number division: for a texture 128 wide, a picture 512 wide gives scale 4 and counts as
  // hd, while one 192 wide gives scale 1 and does not.
  entry.scale = picture->width / t.width;
  entry.hd = entry.scale >= 2;
  entry.texels = picture->pixels;
  if (entry.hd) ++g.textures.hd_decodes;
}

}  // namespace

void decode_texture(kelprun::Runtime& runtime) {
  GpuState& g = gpu_state();
  TextureProfile profile(g);
  const auto& r = g.registers.ge_registers;
  ++g.textures.calls;
  // Cleared before anything else, as the reload below can destroy the entry it pointed to and the
  // early returns must not leave an old texture bound.
  g.texture.bound_texture = nullptr;
  g.texture.bound_surface_texture = 0;
  g.texture.texture_dirty = false;
  take_texture_mods_reload(runtime);

  TextureLayout t;
  t.format = static_cast<i32>(r[GE_CMD_TEXTURE_FORMAT] & 0xF);
  // Width and height are powers of two held as exponents: a size word of 0x0907 gives 128 by 512.
  // Exponents above 9 are refused below.
  t.width = 1 << (r[GE_CMD_TEXTURE_SIZE0] & 0xF);
  t.height = 1 << ((r[GE_CMD_TEXTURE_SIZE0] >> 8) & 0xF);
  t.buffer_width = r[GE_CMD_TEXTURE_WIDTH0] & 0xFFFF;
  t.swizzled = (r[GE_CMD_TEXTURE_MODE] & 1) != 0;
  u32 address = texture_address(r);
  // The mods get the address as the game set it, while the guest bytes are read through the alias.
  const u32 unaliased = address;
  const u32 clut = clut_address(r);

  auto& listed = g.textures.frame_textures;
  // Listed before the alias and the refusals below, so the list holds the game's own addresses,
  // also for textures that end up not bound.
  if (t.format == 4 && t.width <= 128 && t.height <= 128 && listed.size() < kFrameTextureListLimit) {
    listed.push_back({address, static_cast<u32>(t.width), static_cast<u32>(t.height), clut});
  }
  if (const auto alias = g.aliases.vram_aliases.find(address); alias != g.aliases.vram_aliases.end()) {
    address = alias->second;
  }
  // count returns nothing, so this both notes the reason and leaves.
  if (t.format >= 8) return count(g, "compressed (DXT) texture");
  if (t.width > 512 || t.height > 512 || t.buffer_width == 0) return count(g, "texture with a bad size");

  const u64 size = t.size();
  if (((address >> 24) & 0xF) == 4 && prepare_video_texture(runtime, g, address, t)) return;
  if (!runtime.memory.in_range(address, size)) return count(g, "texture outside guest memory");

  // A video range through the end of video memory continues at its start, as the guest sees it.
  std::vector<u8> wrapped;
  const u8* bytes = runtime.memory.host_pointer(address, size);
  // Without one unbroken host range, the bytes are gathered in wrapped, which has to outlive each
  // later use of bytes.
  if (bytes == nullptr) {
    wrapped.resize(size);
    runtime.memory.copy_out(address, wrapped);
    bytes = wrapped.data();
  }
  // The view points at the GE's palette copy, so the copy_out below changes what it reads and it
  // need not be built again.
  const ClutView clut_view{&g.addresses.clut, r[GE_CMD_CLUT_FORMAT] & 0xFFFFFF};
  profile.switch_to(kPhaseHash);
  u64 key = texture_key(t, std::span(bytes, size), clut_view);
  if (const TextureModsHooks& mods = texture_mods_hooks(); mods.reskin_swap) {
    profile.switch_to(kPhaseReskin);
    bool changed = false;
    const bool swapped = mods.reskin_swap(runtime, address, t.width, t.height, t.format,
                                          static_cast<i32>(t.buffer_width), t.swizzled, clut, key, changed);
    // The palette was written in guest memory: the GE's copy of it is read again.
    const u32 loaded = g.statistics.clut_bytes;
    if (swapped && loaded != 0 && runtime.memory.in_range(g.statistics.clut_address, loaded)) {
      runtime.memory.copy_out(g.statistics.clut_address, std::span(g.addresses.clut.data(), loaded));
    }
    if (changed) {
      profile.switch_to(kPhaseHash);
      // A direct pointer already sees the new guest bytes, but the gathered copy has to be taken
      // again before the second hash.
      if (!wrapped.empty()) runtime.memory.copy_out(address, wrapped);
      key = texture_key(t, std::span(bytes, size), clut_view);
    }
  }

  auto& entries = g.textures.entries;
  // A hit needs no mod look-up: a replacement picture was stored in the entry when it was decoded.
  if (const auto hit = entries.find(key); hit != entries.end()) {
    g.texture.bound_texture = &hit->second;
    ++g.textures.cache_hits;
    return;
  }
  profile.switch_to(kPhaseDecode);
  ++g.textures.decodes;
  // At the limit the whole cache goes, not just its oldest entries. This has to happen before the
  // reference to the new entry is taken.
  if (entries.size() >= kTextureCacheLimit) {
    flush_draws(runtime);
    clear_texture_cache();
  }
  TextureCacheEntry& entry = entries[key];
  entry.width = t.width;
  entry.height = t.height;
  // The mods look a texture up by its content key, which is taken while the texels are decoded.
  const TextureModsHooks& mods = texture_mods_hooks();
  const bool modded = mods.active && mods.active(t.width, t.height) && !in_drawn_framebuffer(g, address, size);
  auto& known_keys = g.textures.content_keys;
  // Content keys outlive clear_texture_cache, so a texture decoded again after a clear finds its
  // key here and is decoded without a key stream.
  const auto known = modded ? known_keys.find(key) : known_keys.end();
  std::optional<ContentKeyStream> content_key;
  if (modded && known == known_keys.end()) content_key.emplace(t.width, t.height);
  decode_texels(t, std::span(bytes, size), clut_view, entry.texels, content_key ? &*content_key : nullptr);
  entry.valid = true;
  entry.replay_card = -1;
  g.texture.bound_texture = &entry;
  bool atlas_changed = false;
  if (t.width == 128 && t.height == 512 && prompt_atlas_check(entry.texels, t.width, t.height)) {
    announce_prompts_swapped(g);
    atlas_changed = true;
  }
  // Comes before replace_texture, so it is given the game's picture and not a mod's.
  dump_texture_if_asked(address, t.width, t.height, t.format, t.format >= 4 ? clut : 0, key, entry.texels);
  if (!modded) return;
  if (known != known_keys.end()) {
    entry.content_key = known->second;
  } else {
    // The stream took the texels before the prompt swap, so after a swap its result no longer fits
    // them and the key is worked out afresh.
    entry.content_key =
        atlas_changed ? texture_content_key(entry.texels, entry.width, entry.height) : content_key->finish();
    if (known_keys.size() >= kContentKeysKept) known_keys.clear();
    known_keys.emplace(key, entry.content_key);
  }
  replace_texture(runtime, g, t, unaliased, clut, std::span(bytes, size), key, entry);
}

}  // namespace talvok
