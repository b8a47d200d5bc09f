/*
 * Formats the cutscene audit's totals as one indented line of text, newline included, and returns
 * it to the caller.
 */
#include <sstream>

#include "talvok/gpu/cutscene_audit_feed.h"

namespace talvok {

std::string cutscene_audit_line(const CutsceneAuditTotals& t) {
  // Floats in the stream's default six significant digits.
  std::ostringstream line;
  // A nearest distance of 1.0e29 or more means none was measured and prints as -1.
  line << "  cutscene audit: " << t.cinematics << " cinematics, " << t.cinematic_frames << " frames; " << t.cuts
       << " camera cuts (" << t.cinematic_cuts << " in cinematics); nearest fighter vertex in a cinematic "
       << (t.nearest >= 1.0e29f ? -1.0f : t.nearest) << " (near plane " << t.near_plane << "); " << t.clipped_frames
       << " cinematic frames with " << t.clipped_vertices << " fighter vertices cut by the near plane\n";
  return line.str();
}

}  // namespace talvok
