#pragma once
#include <functional>
#include <span>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"
#include "talvok/mods/rgba_picture.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// What the texture decoder tells the texture mods about a texture it decodes anew.
struct TextureDescriptor {
  kelprun::u32 address = 0;       // level 0's guest address, as the game set it
  kelprun::u32 format = 0;        // the GE texture format number
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  kelprun::u32 buffer_width = 0;  // in pixels
  kelprun::u32 size_word = 0;     // level 0's size word & 0xF0F
  kelprun::u32 clut_format = 0;   // the CLUT format word's low 24 bits
  const kelprun::u8* clut_bytes = nullptr;  // the GE's 1024-byte CLUT copy
  kelprun::u32 clut_loaded = 0;       // bytes of the last CLUT load
  kelprun::u32 clut_most_loaded = 0;  // the largest of them so far
  kelprun::u32 clut_address = 0;      // the last CLUT load's guest address
  const kelprun::u8* bytes = nullptr;  // the texture's bytes in guest memory
  kelprun::u32 byte_count = 0;         // stride x height
  kelprun::u32 stride = 0;             // bytes per row in memory
  bool swizzled = false;
  kelprun::u64 frame = 0;  // the GPU frame number
  // The texture cache's key of the texture (its layout, bytes and CLUT): the same key always
  // names the same bytes, so what is worked out from them alone may be kept by it. 0: none.
  kelprun::u64 cache_key = 0;
  // Guest bytes of another range (a palette, a neighbour level), null outside guest memory.
  const kelprun::u8* (*fetch)(void* context, kelprun::u32 address, kelprun::u32 byte_count) = nullptr;
  void* fetch_context = nullptr;
};

// The points where the users' texture mods meet the texture decoder. install_texture_mods fills
// them; empty ones stand for no mods, so the decoder then decodes and nothing more.
struct TextureModsHooks {
  // Takes a pending reload request (the reload hot key's); true when one was pending.
  std::function<bool()> take_reload;
  // Reads the replacement list and the packs again; the decoder has emptied its cache.
  std::function<void()> reload;
  // Whether any mod wants a texture of this size looked at (a replacement, a banner, a dump).
  std::function<bool(kelprun::i32 width, kelprun::i32 height)> active;
  // The first picture that replaces the texture (packs, the replacement list, the banners in
  // that order), null for none. The pointer is read before the next call.
  std::function<const RgbaPicture*(const TextureDescriptor&, kelprun::u64 content_key,
                                   std::span<const kelprun::u32> texels)>
      replacement;
  // A texture that nothing replaced, offered to the dump.
  std::function<void(const TextureDescriptor&, kelprun::u64 content_key, std::span<const kelprun::u32> texels)>
      offer_dump;
  // The alternate art's turn on a texture the decoder is asked for, before the cache lookup:
  // true when it is an alternate picture shown in its place (its palette in guest memory
  // changed), changed when its bytes may have changed (the key is taken again).
  std::function<bool(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::i32 width, kelprun::i32 height,
                     kelprun::i32 format, kelprun::i32 buffer_width, bool swizzled, kelprun::u32 clut,
                     kelprun::u64 texture_key, bool& changed)>
      reskin_swap;
  // At each frame's end: latches whether the frame showed a light alternate picture.
  std::function<bool()> latch_light_frame;
  // For the statistics at exit: whether the replacement list is active, and its dump count.
  std::function<bool()> list_active;
  std::function<kelprun::u64()> textures_dumped;
};

inline TextureModsHooks& texture_mods_hooks() { return kelprun::HookRegistry<TextureModsHooks>::calls(); }
inline void reset_texture_mods_hooks() { kelprun::HookRegistry<TextureModsHooks>::reset(); }

}  // namespace talvok
