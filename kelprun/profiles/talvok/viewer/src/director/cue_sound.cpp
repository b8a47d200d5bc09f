/*
 * Plays the WAV file a cue names, decoding it on first use and taking it from the director's sound
 * cache after that.
 */
#include "director/cue_text.h"
#include "director/cue_words.h"
#include "talvok/viewer/director.h"
#include "talvok/viewer/viewer_links.h"

namespace talvok {

void play_cue_sound(const DirectorCue& cue) {
  const std::filesystem::path path = cue_path_beside_script(std::filesystem::path(join_words(cue.args, 0)));
  std::map<std::string, std::vector<kelprun::i16>>& cache = director_state().sound_cache;
  auto found = cache.find(path.string());
  if (found == cache.end()) {
    std::vector<kelprun::i16> samples;
    std::string error;
    // A failed read stores nothing, so the next cue for this path tries the file again.
    if (!read_wav_sound(path, samples, error)) {
      report_cue_error(cue, path.string() + ": " + error);
      return;
    }
    found = cache.emplace(path.string(), std::move(samples)).first;
  }
  if (viewer_links().set_extra_sound) viewer_links().set_extra_sound(found->second);
}

}  // namespace talvok
