/*
 * Turns a list entry into the words and colours the replay list shows. The badge comes from a
 * fixed table searched by the entry's kind; when no row matches, the mode number picks a Japanese
 * name on the grey badge. Player labels depend only on the slot's name and human flag.
 */
#include "talvok/replay_folder/replay_entry_labels.h"

#include <array>
#include <string_view>

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kLightText = 0xFFF1F4F8;
constexpr u32 kGreyBadge = 0xFF4A5462;

struct KindRow {
  std::string_view kind;
  std::string_view label;
  u32 badge;
  u32 text;
};
// The kinds are distinct, so the order of rows does not matter; the array's size must follow the
// number of rows.
constexpr std::array<KindRow, 9> kKinds{{{"ONLINE_RANKED", "ONLINE RANKED", 0xFFC8A040, 0xFF201808},
                                         {"ONLINE_CASUAL", "ONLINE", 0xFF2F6FB0, kLightText},
                                         {"LOCAL_2P", "2P VERSUS", 0xFF3A8048, kLightText},
                                         {"CPU_VERSUS", "CPU", 0xFFA8323A, kLightText},
                                         {"ARCADE", "ARCADE", 0xFFD0702A, kLightText},
                                         {"STORY", "STORY", 0xFF287A80, kLightText},
                                         {"DUSKREACH", "DUSKREACH", kGreyBadge, kLightText},
                                         {"SURVIVAL", "SURVIVAL", kGreyBadge, kLightText},
                                         {"TRAINING", "TRAINING", kGreyBadge, kLightText}}};

std::string japanese_mode_name(u32 mode) {
  switch (mode) {
    case 2: return "ストーリー";
    case 3: return "ダスクリーチ";
    case 4: return "アーケード";
    case 5: return "サバイバル";
    case 6: return "対戦";
    case 8: return "トレーニング";
    default: return "バトル";
  }
}

// The replay file's mark for a slot without a name.
constexpr std::string_view kNoName = "-";

}  // namespace

ModeLabel replay_mode_label(const ReplayListEntry& entry) {
  for (const KindRow& row : kKinds) {
    if (row.kind != entry.kind) continue;
    std::string label(row.label);
    // Only this kind shows the CPU label: "HARD+" gives "CPU • HARD+", while an ARCADE entry stays
    // "ARCADE" whatever its label.
    if (row.kind == "CPU_VERSUS" && !entry.cpu_label.empty()) label += " • " + entry.cpu_label;
    return {label, row.badge, row.text};
  }
  return {japanese_mode_name(entry.mode), kGreyBadge, kLightText};
}

std::string replay_player_label(const ReplayListEntry& entry, unsigned slot) {
  // Keeps the two array reads below in range; slot 4 and above read as "CPU".
  if (slot >= kReplaySlots) return "CPU";
  const std::string& name = entry.fighter_names[slot];
  if (!name.empty() && name != kNoName) return name;
  if (entry.human[slot]) return "P" + std::to_string(slot + 1);
  return "CPU";
}

}  // namespace talvok
