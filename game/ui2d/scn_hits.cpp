// An item's hit test: its volumes in turn against the player's sphere, the actors' spheres
// and the volumes of the other side's items; the first contact ends the test.
#include "core/base/math_utils.h"
#include "ui2d/scn_scene.h"

namespace {

// Integer division: an enemy item with damage 250 takes 2 from an actor, and one below 100 takes 0
// while still counting as a contact.
constexpr int32_t kEnemyDamageDivisor = 100;
constexpr uint32_t kSides = kScnItemPlayerSide | kScnItemEnemySide;

// The player receives the item's full damage, without the divisor used for actors. The contact is
// reported even if ScnPlayerDamage then ignores the hit because of its cooldown.
bool hits_player(ScnItem& item, const ScnVolume& volume, ColContact* contact) {
  ScnPlayer* player = GameScn.player;
  if ((item.flags & kScnItemHitsPlayer) == 0 || player == nullptr || (player->flags & kScnPlayerNotHittable) != 0)
    return false;
  if (ColTestContact(contact, &volume, &player->sphere) == 0) return false;
  ScnPlayerDamage(item.damage, &item);
  return true;
}

// Returns at the first sphere touched, so an actor whose spheres overlap the volume several times
// is damaged once per test.
bool hits_actor(ScnItem& item, const ScnVolume& volume, ScnActor& actor, ColContact* contact) {
  for (const ColSphere& sphere : actor.spheres) {
    if (ColTestContact(contact, &volume, &sphere) == 0) continue;
    const bool enemy = (item.flags & kScnItemEnemySide) != 0;
    ScnActorDamage(&actor, enemy ? item.damage / kEnemyDamageDivisor : item.damage, &item);
    return true;
  }
  return false;
}

bool hits_actors(ScnItem& item, const ScnVolume& volume, ColContact* contact) {
  if ((item.flags & kScnItemHitsActors) == 0 || GameScn.actors == nullptr) return false;
  for (int i = 0; i < kScnActors; ++i) {
    ScnActor& actor = GameScn.actors[i];
    if ((actor.state != kScnActorLive && actor.state != kScnActorDown) || (actor.flags & kScnActorDestroyed) != 0)
      continue;
    // A shot often starts inside its shooter's spheres, so the owner is passed over unless the
    // item explicitly allows it.
    if (&actor == item.owner && (item.flags & kScnItemHitsOwner) == 0) continue;
    if (hits_actor(item, volume, actor, contact)) return true;
  }
  return false;
}

bool hits_items(ScnItem& item, const ScnVolume& volume, ColContact* contact) {
  if ((item.flags & kScnItemHitsItems) == 0) return false;
  for (int i = 0; i < kScnItems; ++i) {
    ScnItem& other = GameScn.items[i];
    // Both bits must be set in the other item, hence the comparison with the full mask. Items with
    // equal side bits ignore each other, which includes two items with no side at all.
    if (&other == &item || (other.flags & (kScnItemActive | kScnItemHittable)) != (kScnItemActive | kScnItemHittable) ||
        (other.flags & kSides) == (item.flags & kSides))
      continue;
    for (const ScnVolume& theirs : other.volumes) {
      if (ColTestContact(contact, &volume, &theirs) == 0) continue;
      // The struck item is only deactivated; its next ScnItemStep then returns 2. The item under
      // test keeps its own active flag.
      other.flags &= ~kScnItemActive;
      return true;
    }
  }
  return false;
}

void keep_contact(ScnItem& item, const ScnVolume& volume, const ColContact& contact) {
  item.contact_point = contact.point;
  item.contact_normal = contact.normal;
  if ((item.flags & kScnItemBeam) == 0 || volume.capsule.kind != kColCapsule) return;
  SdkVec3 start;
  VolGetWorldSegment(&start, nullptr, &volume);
  // One step of speed is taken off because move_beam adds it back next frame. With the contact 3.0
  // from the capsule's start and speed 0.5, reach becomes 2.5 and then grows to 3.0, so the beam
  // ends at the contact.
  const float reach = VecDistance(&start, &contact.point) - item.speed;
  item.reach = reach < 0.0f ? 0.0f : reach;
}

}  // namespace

extern "C" {

// The order of the tests decides who is hit: a volume touching both the player and an actor
// affects only the player, and later volumes are not tried.
int32_t ScnItemHit(ScnItem* item) {
  if (ScnIsItem(item) == 0 || (item->flags & kScnItemNoCollision) != 0) return 0;
  for (const ScnVolume& volume : item->volumes) {
    if (VolIsActive(&volume) == 0) continue;
    ColContact contact = {};
    if (hits_player(*item, volume, &contact) || hits_actors(*item, volume, &contact) ||
        hits_items(*item, volume, &contact)) {
      keep_contact(*item, volume, contact);
      return 1;
    }
  }
  return 0;
}

}  // extern "C"
