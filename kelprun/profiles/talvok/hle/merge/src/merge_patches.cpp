#include "talvok/merge/merge_patches.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "kelprun/env.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::format_hex32;

namespace {

constexpr u32 kBattleRoyaleMode = 6;
constexpr u32 kRedirectsLogged = 8;

MergeHostParts& host_parts() {
  static MergeHostParts parts;
  return parts;
}

struct RedirectState {
  bool on = false;
  bool redirected = false;
  u32 logged = 0;
};

RedirectState& redirect_state() {
  static RedirectState state;
  return state;
}

// A pack not yet listed gets the window after every window in use.
MergePack& pack_for_built_in(const std::string& path) {
  auto& packs = merge_config().packs;
  for (MergePack& pack : packs) {
    if (pack.path == path) return pack;
  }
  u32 next = kMergeFirstSector;
  for (const MergePack& pack : packs) next = std::max(next, pack.base_sector + kMergeWindowSectors);
  MergePack& pack = find_or_add_pack(path);
  pack.base_sector = next;
  return pack;
}

void add_words(const std::vector<BuiltInWord>& words, const std::string& label) {
  for (const BuiltInWord& word : words) {
    pack_for_built_in(word.pack).patches.push_back({word.entry, word.offset, word.old, word.value, label});
  }
}

bool guest_word(kelprun::Runtime& runtime, u32 address, u32 value) {
  return runtime.memory.in_range(address, 4) && runtime.memory.load32(address) == value;
}

}  // namespace

void set_merge_host_parts(MergeHostParts parts) { host_parts() = std::move(parts); }
const MergeHostParts& merge_host_parts() { return host_parts(); }

void apply_merge_memory_words(kelprun::Runtime& runtime) {
  MergeConfig& merge = merge_config();
  if (merge.words_applied) return;
  merge.words_applied = true;
  if (!merge.on) return;
  for (const MergeMemoryWord& word : merge.memory_words) {
    if (guest_word(runtime, word.address, word.old)) {
      runtime.memory.store32(word.address, word.value);
      ++merge.words_changed;
      merge_log("[merge] memory " + format_hex32(word.address) + ": " + format_hex32(word.old) + " -> " +
                format_hex32(word.value));
    } else {
      merge_log("[merge] memory " + format_hex32(word.address) + " does not hold " + format_hex32(word.old) +
                ", left alone");
    }
  }
}

void apply_merge_holds(kelprun::Runtime& runtime) {
  MergeConfig& merge = merge_config();
  if (!merge.on || !merge.words_applied) return;
  for (MergeHold& hold : merge.holds) {
    if (!runtime.memory.in_range(hold.address, 1)) continue;
    const u8 byte = runtime.memory.load8(hold.address);
    if ((byte & hold.bits) == hold.bits) continue;
    runtime.memory.store8(hold.address, byte | hold.bits);
    ++hold.times;
  }
}

void add_fast_boot_patch() {
  const bool developer = kelprun::env_text("TALVOK_DEV").starts_with('1') && kelprun::env_text("TALVOK_DEV_FASTBOOT") == "1";
  if (!developer && !host_parts().skip_intro) return;
  add_words({{"fpack/cmn/1000.fpk", "2d/logo/0000.seq", 0x15F08, 0x0000002B, 0x00003201},
             {"fpack/cmn/1000.fpk", "2d/logo/0000.seq", 0x15F0C, 0x0000001F, 0x000161A0},
             {"fpack/cmn/0000.fpk", "2d/title/0000.seq", 0x16144, 0x000162B0, 0x00016210}},
            "fast boot");
  merge_config().on = true;
  merge_log(std::string("[merge] ") + (developer ? "developer fast boot" : "skip intro") +
            ": the notice, the logos and the title are skipped");
}

void add_title_menu_patch() {
  add_words(title_menu_words(), "local multiplayer");
  // A picture row with neither bytes nor a painter would put an empty record in its place.
  if (host_parts().local_battle_label) {
    pack_for_built_in("fpack/2d/title/0000.fpk")
        .pictures.push_back({"2d/title/1000.ttd", "menu_mode_03", {}, "local multiplayer",
                             host_parts().local_battle_label, {}});
  }
  merge_config().on = true;
}

void add_replay_menu_patch() {
  if (kelprun::env_text("TALVOK_REPLAY_MENU") == "0") return;
  add_words(host_parts().replay_menu_words, "replays");
  for (const AppendedPicture& picture : host_parts().replay_card_pictures) {
    pack_for_built_in(picture.pack).pictures.push_back({picture.entry, picture.picture, {}, "replays", {}, picture.make});
  }
  merge_config().on = true;
}

void redirect_battle_royale_models(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 target) {
  if (target != TALVOK_GUEST_FIGHTER_MODEL_LOAD || ctx.words[kelprun::AllegrexContext::kRa] != TALVOK_GUEST_FIGHTER_MODEL_LOAD_RETURN ||
      ctx.a1() != 1 || ctx.words[kelprun::AllegrexContext::kT0] != 0) {
    return;
  }
  RedirectState& state = redirect_state();
  const u32 character = ctx.a2();
  const u32 costume = ctx.a3();
  if (costume < 4 || costume > 7) {
    state.redirected = false;
  } else {
    if (state.on && guest_word(runtime, TALVOK_GUEST_GAME_MODE_WORD, kBattleRoyaleMode)) {
      ctx.a3() = costume - 4;
      state.redirected = true;
      if (state.logged < kRedirectsLogged) {
        ++state.logged;
        merge_log("[models] battle royale: character " + std::to_string(character) + " costume " +
                  std::to_string(costume - 3) + " given its 1v1 model and textures (" + std::to_string(costume - 4) +
                  "00, not " + std::to_string(costume) + "00)");
      }
    }
  }
  if (host_parts().catalog_costume) host_parts().catalog_costume(runtime, character, ctx.a3());
}

bool battle_royale_models_in_force(kelprun::Runtime& runtime) {
  RedirectState& state = redirect_state();
  if (state.redirected && guest_word(runtime, TALVOK_GUEST_GAME_MODE_WORD, kBattleRoyaleMode)) return true;
  state.redirected = false;
  return false;
}

bool battle_royale_full_models() { return redirect_state().on; }

void reset_battle_royale_redirect() {
  redirect_state() = RedirectState{};
  redirect_state().on = !kelprun::env_text("TALVOK_BR_FULL_MODELS").starts_with('0');
}

}  // namespace talvok
