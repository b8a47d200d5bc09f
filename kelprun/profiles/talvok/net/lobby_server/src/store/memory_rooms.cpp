/*
 * Looks up hosted rooms in memory. A room counts only while its host was heard from recently
 * enough; each lookup checks this itself, so a stale room is hidden even before expire erases it.
 */
#include <algorithm>

#include "talvok/lobby_server/room_store.h"

namespace talvok {

namespace {

// The limit itself still counts as listed. Adding to the older time avoids a subtraction that
// could wrap below zero.
bool listed_at(const Room& room, kelprun::u64 now_ms) { return room.last_host_ms + ROOM_LISTED_MS >= now_ms; }

}  // namespace

std::optional<Room> MemoryRoomStore::find(const std::string& id, kelprun::u64 now_ms) const {
  const auto room = rooms_.find(id);
  if (room == rooms_.end() || !listed_at(room->second, now_ms)) return std::nullopt;
  return room->second;
}

// Private rooms are found here too; only the public list leaves them out.
std::optional<Room> MemoryRoomStore::find_by_code(const std::string& code, kelprun::u64 now_ms) const {
  for (const auto& [id, room] : rooms_) {
    if (room.code == code && listed_at(room, now_ms)) return room;
  }
  return std::nullopt;
}

// Counts private rooms as well, but not stale ones.
std::size_t MemoryRoomStore::owned_by(const std::string& uuid, kelprun::u64 now_ms) const {
  return static_cast<std::size_t>(std::count_if(rooms_.begin(), rooms_.end(), [&](const auto& entry) {
    return entry.second.owner_uuid == uuid && listed_at(entry.second, now_ms);
  }));
}

std::vector<Room> MemoryRoomStore::listed(kelprun::u64 now_ms) const {
  std::vector<Room> rooms;
  for (const auto& [id, room] : rooms_) {
    if (!room.is_private && listed_at(room, now_ms)) rooms.push_back(room);
  }
  return rooms;
}

void MemoryRoomStore::expire(kelprun::u64 now_ms) {
  std::erase_if(rooms_, [&](const auto& entry) { return !listed_at(entry.second, now_ms); });
}

}  // namespace talvok
