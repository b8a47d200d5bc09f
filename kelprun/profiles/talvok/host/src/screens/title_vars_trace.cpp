/*
 * Builds a trace line of the title popup words when tracing is on and they differ from the last
 * printed ones, so an unchanged state gives an empty string instead of repeated output.
 */
#include "talvok/host/title_vars_trace.h"

#include "kelprun/env.h"

namespace talvok {

std::string TitleVarsTrace::line(const TitlePopupWords& words, kelprun::u64 frame) {
  if (!on_ || printed_ == words) return "";
  printed_ = words;
  return "[title vars] v70 " + std::to_string(words.v70) + " v72 " + std::to_string(words.v72) + " v7C " +
         std::to_string(words.v7c) + " v21 " + std::to_string(words.cursor) + " (frame " + std::to_string(frame) +
         ")\n";
}

TitleVarsTrace& title_vars_trace() {
  static TitleVarsTrace trace(kelprun::env_text("TALVOK_DEV_TITLE_VARS"));
  return trace;
}

}  // namespace talvok
