#pragma once
#include <cstdio>

#include "kelprun/types.h"
#include "talvok/training/camera_math.h"

namespace talvok {

struct CutsceneAuditFeed;
struct CinematicState;

// What the audit's frame end keeps from frame to frame: the previous frame's camera, whether
// that frame was cinematic, and the counts of the cinematic showing now.
struct CutsceneAudit {
  bool has_previous = false;
  ViewMatrix previous_view{};
  Projection previous_projection{};
  bool was_cinematic = false;
  kelprun::u64 first_frame = 0, cuts = 0, clipped_frames = 0;
  float nearest = 1.0e30f;
};

CutsceneAudit& cutscene_audit();

// Ends a frame of the audit: reads the frame's camera and fighter depths from the feed, counts
// cuts, cinematics and near-plane clipping into the feed's totals and prints its "[cutscene] "
// lines to out. cinematic is this frame's answer; who the fighter that the detection found.
void cutscene_audit_frame(CutsceneAudit& audit, CutsceneAuditFeed& feed, kelprun::u64 frame, bool cinematic,
                          const CinematicState& who, std::FILE* out);

}  // namespace talvok
