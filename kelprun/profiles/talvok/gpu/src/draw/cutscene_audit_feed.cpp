/*
 * Collects per-frame camera and vertex figures for a cutscene check. The feed functions tag what
 * they store with a frame number, and the queries answer only for that frame, giving false, 1.0e30
 * or 0 for another.
 */
#include "talvok/gpu/cutscene_audit_feed.h"

#include <algorithm>
#include <cmath>

namespace talvok {

using kelprun::u64;

void feed_cutscene_camera(CutsceneAuditFeed& feed, u64 frame, const DrawConstants& constants) {
  // The first draw of a frame sets its camera; later ones are ignored.
  if (feed.camera_frame == frame) return;
  feed.camera_frame = frame;
  feed.view = constants.view;
  feed.projection = constants.projection;
}

void feed_cutscene_vertices(CutsceneAuditFeed& feed, u64 frame, std::span<const ClipVertex> vertices) {
  if (feed.vertex_frame != frame) {
    feed.vertex_frame = frame;
    feed.nearest = 1.0e30f;
    feed.clipped = 0;
  }
  for (const ClipVertex& v : vertices) {
    // Skips vertices off the sides of the view, and NaN too.
    if (!(v.w > 0) || !(std::fabs(v.x) <= v.w) || !(std::fabs(v.y) <= v.w)) continue;
    feed.nearest = std::min(feed.nearest, v.w);
    // Beyond the near plane, by the same z + w test emit_triangle clips with.
    if (v.z < -v.w) ++feed.clipped;
  }
}

void forget_cutscene_frames(CutsceneAuditFeed& feed) {
  // The largest u64 stands for no frame.
  feed.camera_frame = ~u64{0};
  feed.vertex_frame = ~u64{0};
}

bool cutscene_camera_captured(const CutsceneAuditFeed& feed, u64 frame) { return feed.camera_frame == frame; }

float cutscene_nearest(const CutsceneAuditFeed& feed, u64 frame) {
  return feed.vertex_frame == frame ? feed.nearest : 1.0e30f;
}

u64 cutscene_clipped(const CutsceneAuditFeed& feed, u64 frame) {
  return feed.vertex_frame == frame ? feed.clipped : 0;
}

}  // namespace talvok
