#pragma once
#include <array>
#include <span>
#include <string>

#include "kelprun/types.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {

// What the draws of a frame give the cutscene audit (TALVOK_DEV_CUTSCENE_AUDIT): the camera of
// the frame's first fighter draw and, over the fighter draws' vertices on the screen, the
// nearest clip-space w and the count nearer than the near plane. Each part carries the frame it
// belongs to, so the audit's frame end reads only what the frame it ends has drawn.
// The audit's counts over the run, for the exit statistics.
struct CutsceneAuditTotals {
  kelprun::u64 cinematics = 0, cinematic_frames = 0, cuts = 0, cinematic_cuts = 0;
  kelprun::u64 clipped_frames = 0, clipped_vertices = 0;
  float nearest = 1.0e30f;  // the nearest fighter vertex seen in a cinematic
  float near_plane = 0;     // the game's near plane as last read from its projection
};

struct CutsceneAuditFeed {
  bool on = false;
  kelprun::u64 camera_frame = ~kelprun::u64{0};
  std::array<float, 12> view{};
  std::array<float, 16> projection{};
  kelprun::u64 vertex_frame = ~kelprun::u64{0};
  float nearest = 1.0e30f;
  kelprun::u64 clipped = 0;
  CutsceneAuditTotals totals;
};

// The exit statistics' line of the audit.
std::string cutscene_audit_line(const CutsceneAuditTotals& totals);

// The draw's view and projection, unless an earlier draw of this frame gave its own.
void feed_cutscene_camera(CutsceneAuditFeed& feed, kelprun::u64 frame, const DrawConstants& constants);
// Folds a fighter draw's vertices into the frame's counts: those with w > 0, |x| <= w and
// |y| <= w are on the screen; their smallest w is the nearest and each with z < -w is clipped.
void feed_cutscene_vertices(CutsceneAuditFeed& feed, kelprun::u64 frame, std::span<const ClipVertex> vertices);

// Drops what earlier draws gave: a restored frame is drawn again from its start.
void forget_cutscene_frames(CutsceneAuditFeed& feed);

// Whether this frame's camera was captured; this frame's nearest w (1.0e30 when none was seen)
// and clipped count.
bool cutscene_camera_captured(const CutsceneAuditFeed& feed, kelprun::u64 frame);
float cutscene_nearest(const CutsceneAuditFeed& feed, kelprun::u64 frame);
kelprun::u64 cutscene_clipped(const CutsceneAuditFeed& feed, kelprun::u64 frame);

}  // namespace talvok
