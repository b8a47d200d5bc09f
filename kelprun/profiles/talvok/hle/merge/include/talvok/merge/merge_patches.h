#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "talvok/merge/merge_config.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// One word of a built-in patch.
struct BuiltInWord {
  std::string pack;
  std::string entry;
  u32 offset = 0;
  u32 old = 0;
  u32 value = 0;
};

// A picture a host feature makes and appends to a picture set of a pack.
struct AppendedPicture {
  std::string pack;
  std::string entry;
  std::string picture;
  PictureMake make;
};

// What the built-in patches take from the host's upper layers, given by main before
// install_io: the skip-intro setting, the painter of the title menu's local-battle caption,
// and the replay menu's words and card pictures. An empty painter leaves the title menu's
// picture alone (its words are still added).
struct MergeHostParts {
  bool skip_intro = false;
  PictureEdit local_battle_label{};
  std::vector<BuiltInWord> replay_menu_words{};
  std::vector<AppendedPicture> replay_card_pictures{};
  // Told the character and costume of every fighter-model load the redirect looks at.
  std::function<void(kelprun::Runtime&, u32 character, u32 costume)> catalog_costume{};
};
void set_merge_host_parts(MergeHostParts parts);
const MergeHostParts& merge_host_parts();

// The memory words, once, at the first file open.
void apply_merge_memory_words(kelprun::Runtime& runtime);
// The held bits, at every frame end.
void apply_merge_holds(kelprun::Runtime& runtime);

// The 95 words that give the title screen's mode menu its local multiplayer entry.
const std::vector<BuiltInWord>& title_menu_words();

void add_fast_boot_patch();
void add_title_menu_patch();
void add_replay_menu_patch();

// Before each guest call: a four-player battle's fighter-model load takes the one-on-one
// model and textures of the same costume.
void redirect_battle_royale_models(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 target);
bool battle_royale_models_in_force(kelprun::Runtime& runtime);
// The redirect's switch as the file service's start read it: on unless TALVOK_BR_FULL_MODELS
// begins with 0.
bool battle_royale_full_models();
// Reads the redirect's switch (TALVOK_BR_FULL_MODELS) and clears its counters; the file
// service's start calls it.
void reset_battle_royale_redirect();

}  // namespace talvok
