#pragma once
#include "talvok/lobby/lobby_records.h"
#include "talvok/live_switches/lobby_screen_records.h"

namespace talvok {

// What every card of another room member shows of it: present, name, title, face and tag.
inline void show_member(const RoomMember& member, FighterCardView& card) {
  card.present = member.present;
  card.name = member.name;
  card.title = member.title;
  card.fighter = member.icon;
  card.tag = member.tag;
}

}  // namespace talvok
