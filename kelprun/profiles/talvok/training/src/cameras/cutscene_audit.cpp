/*
 * Follows the captured camera and fighter vertex depths frame by frame and writes cinematic starts
 * and ends, camera cuts and near plane clipping to a log. The audit holds the running cinematic
 * and the previous camera, while the feed brings one frame's capture and carries the totals. It
 * must run once per frame, because it clears the feed's depth and clip count at its end.
 */
#include "talvok/training/cutscene_audit.h"

#include <algorithm>

#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/training/cinematic.h"

namespace talvok {
namespace {

using kelprun::u64;

constexpr float kNoneSeen = 1.0e30f;

// A nearest depth as printed: -1 when no vertex was seen.
double shown_nearest(float nearest) { return nearest >= 1.0e29f ? -1.0 : nearest; }

// The near plane of a standard perspective projection; the last one read otherwise.
void read_near_plane(const Projection& p, float& near_plane) {
  // In this projection p[10] = -(f+n)/(f-n) and p[14] = -2fn/(f-n), so the quotient is n. With n =
  // 1 and f = 3, that is -3 / (-2 - 1) = 1.
  if (p[11] == -1.0f && p[10] < -1.0f) near_plane = p[14] / (p[10] - 1.0f);
}

void begin_cinematic(CutsceneAudit& audit, CutsceneAuditTotals& totals, u64 frame, const CinematicState& who,
                     std::FILE* out) {
  ++totals.cinematics;
  audit.first_frame = frame;
  audit.nearest = kNoneSeen;
  audit.cuts = 0;
  audit.clipped_frames = 0;
  std::fprintf(out, "[cutscene] frame %llu: cinematic begins (fighter slot %u, action 0x%X, flags 0x%08X)\n",
               static_cast<unsigned long long>(frame), who.slot, who.action, who.flags);
}

void follow_camera(CutsceneAudit& audit, CutsceneAuditFeed& feed, u64 frame, bool cinematic, std::FILE* out) {
  // The comparison is with the last captured camera, which may be several frames old, as frames
  // without a capture leave it in place.
  if (audit.has_previous &&
      camera_cut_between(audit.previous_view, audit.previous_projection, feed.view, feed.projection)) {
    ++feed.totals.cuts;
    if (cinematic) {
      ++feed.totals.cinematic_cuts;
      ++audit.cuts;
    }
    const Vec3 from = pose_of(audit.previous_view).position, to = pose_of(feed.view).position;
    std::fprintf(out, "[cutscene] frame %llu: camera cut%s, eye (%.2f %.2f %.2f) -> (%.2f %.2f %.2f)\n",
                 static_cast<unsigned long long>(frame), cinematic ? " in a cinematic" : "", from[0], from[1],
                 from[2], to[0], to[1], to[2]);
  }
  audit.has_previous = true;
  audit.previous_view = feed.view;
  audit.previous_projection = feed.projection;
}

void count_cinematic_frame(CutsceneAudit& audit, CutsceneAuditFeed& feed, u64 frame, std::FILE* out) {
  CutsceneAuditTotals& totals = feed.totals;
  const float nearest = cutscene_nearest(feed, frame);
  const u64 clipped = cutscene_clipped(feed, frame);
  ++totals.cinematic_frames;
  audit.nearest = std::min(audit.nearest, nearest);
  totals.nearest = std::min(totals.nearest, nearest);
  if (clipped == 0) return;
  ++totals.clipped_frames;
  totals.clipped_vertices += clipped;
  // The first three clipped frames of a cinematic are printed; later ones are still counted.
  if (++audit.clipped_frames > 3) return;
  std::fprintf(out, "[cutscene] frame %llu: %llu fighter vertices on the screen nearer than the near plane (%.3f); "
               "nearest %.3f\n",
               static_cast<unsigned long long>(frame), static_cast<unsigned long long>(clipped),
               static_cast<double>(totals.near_plane), shown_nearest(nearest));
}

}  // namespace

CutsceneAudit& cutscene_audit() {
  static CutsceneAudit audit;
  return audit;
}

void cutscene_audit_frame(CutsceneAudit& audit, CutsceneAuditFeed& feed, u64 frame, bool cinematic,
                          const CinematicState& who, std::FILE* out) {
  const bool captured = cutscene_camera_captured(feed, frame);
  if (captured) read_near_plane(feed.projection, feed.totals.near_plane);
  // This comes before follow_camera because it zeroes the cut count; a cut on the opening frame
  // then belongs to the new cinematic.
  if (cinematic && !audit.was_cinematic) begin_cinematic(audit, feed.totals, frame, who, out);
  if (captured) follow_camera(audit, feed, frame, cinematic, out);
  if (cinematic) {
    count_cinematic_frame(audit, feed, frame, out);
  } else if (audit.was_cinematic) {
    // The ending frame is not part of the length: a start at frame 100 and an end at 160 give 60
    // frames. A cut on this frame goes into the overall total but not into the cinematic's count.
    std::fprintf(out, "[cutscene] frame %llu: cinematic ends after %llu frames: %llu camera cuts, nearest fighter "
                 "vertex %.3f (near plane %.3f), %llu frames clipped\n",
                 static_cast<unsigned long long>(frame), static_cast<unsigned long long>(frame - audit.first_frame),
                 static_cast<unsigned long long>(audit.cuts), shown_nearest(audit.nearest),
                 static_cast<double>(feed.totals.near_plane), static_cast<unsigned long long>(audit.clipped_frames));
  }
  if (cinematic != audit.was_cinematic) std::fflush(out);
  audit.was_cinematic = cinematic;
  // The next frame's vertices must start from an empty minimum and count.
  feed.nearest = kNoneSeen;
  feed.clipped = 0;
}

}  // namespace talvok
