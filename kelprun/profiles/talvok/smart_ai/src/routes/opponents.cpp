/*
 * Reads the slot table in guest memory to find whom a slot's fighter should fight and whether its
 * partner can come in. Both searches go through ai_slot_fighter, which gives 0 for an unused or
 * unreadable slot, so 0 means no fighter throughout. A slot's parity is its side: 0 and 2 against
 * 1 and 3.
 */
#include "routes/opponents.h"

#include <algorithm>
#include <string>

#include "routes/fighter_fields.h"
#include "talvok/game_state/character_code.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::u32;

bool ai_slot_table_readable(const kelprun::GuestMemory& memory) {
  return memory.in_range(TALVOK_GUEST_OBJECT_SLOT_TABLE, 32);
}

bool ai_slot_in_use(const kelprun::GuestMemory& memory, u32 slot) {
  const u32 entry = TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot;
  // The bound and the range are tested before the load, so slot 4 and up is refused without a
  // read.
  return slot < 4 && memory.in_range(entry, 8) && memory.load32(entry) == 1;
}

u32 ai_slot_fighter(const kelprun::GuestMemory& memory, u32 slot) {
  if (!ai_slot_in_use(memory, slot)) return 0;
  return memory.load32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4);
}

u32 nearest_opponent(const kelprun::GuestMemory& memory, u32 slot, u32 fighter) {
  // For slot 1 the first pass looks at 0 and 2; the second, run only when the first found nobody,
  // admits 3 as well.
  for (const bool other_side_only : {true, false}) {
    u32 best = 0;
    float best_distance = 1e9f;
    for (u32 k = 0; k < 4; ++k) {
      if (k == slot || (other_side_only && (k & 1) == (slot & 1))) continue;
      const u32 other = ai_slot_fighter(memory, k);
      if (other == 0 || other == fighter || !ai_fighter_readable(memory, other)) continue;
      if (!fighter_in_play(memory, other)) continue;
      const float distance = fighter_distance(memory, fighter, other);
      // Strictly nearer, so on a tie the lower slot stays.
      if (distance < best_distance) {
        best_distance = distance;
        best = other;
      }
    }
    if (best != 0) return best;
  }
  return 0;
}

namespace {

// The two codes are forms of one character.
bool forms_of_one_character(const std::string& a, const std::string& b) {
  // Asked in both directions, because the hook may know the pair from one side only.
  const auto& other_form = host_feature_hooks().other_form_code;
  if (!other_form) return false;
  return other_form(a) == b || other_form(b) == a;
}

}  // namespace

u32 tag_partner_ready(const kelprun::GuestMemory& memory, u32 slot, float& ratio) {
  using namespace fighter_field;
  const u32 partner_slot = slot ^ 2;
  const u32 partner = ai_slot_fighter(memory, partner_slot);
  if (partner == 0 || !ai_fighter_readable(memory, partner) || fighter_in_play(memory, partner)) return 0;
  const std::string own_code = player_character_code(memory, slot);
  const std::string partner_code = player_character_code(memory, partner_slot);
  if (own_code.empty() || partner_code.empty() || forms_of_one_character(own_code, partner_code)) return 0;
  // Damage above the maximum comes out negative and is refused: 100 - 120 gives -20.
  const auto health =
      static_cast<kelprun::i32>(fighter_word(memory, partner, kMaxHealth) - fighter_word(memory, partner, kDamage));
  if (health <= 0) return 0;
  // Divided by base health, at least 1 to avoid a zero divisor. The ratio is written only when a
  // partner is returned.
  ratio = static_cast<float>(health) / static_cast<float>(std::max(fighter_int(memory, partner, kBaseHealth), 1));
  return partner;
}

}  // namespace talvok
