/*
 * Clears the shared audio state, reads the SAS trace switch from the environment and registers the
 * sceAudio handlers by NID, then has install_sas register the sceSasCore ones. The reset must come
 * before the switch is stored, because it replaces the whole state, the trace flag included.
 */
#include <cstdlib>

#include "audio_calls.h"
#include "kelprun/env.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/audio/audio.h"
#include "talvok/audio/audio_state.h"
#include "talvok/audio/sas.h"

namespace talvok {

namespace {

struct AudioCall {
  u32 nid;
  void (*handler)(kelprun::Runtime&, kelprun::AllegrexContext&);
};

// The last two NIDs share one handler.
constexpr AudioCall kAudioCalls[] = {
    {0x5EC81C55, sce_audio_ch_reserve},
    {0x01562BA3, sce_audio_output2_reserve},
    {0x136CAF51, sce_audio_output_blocking},
    {0x13F592BC, sce_audio_output_panned_blocking},
    {0x2D53F36E, sce_audio_output2_output_blocking},
    {0x6FC46853, sce_audio_ch_release},
    {0x43196845, sce_audio_output2_release},
    {0xCB2E439E, sce_audio_set_channel_data_len},
    {0xB011922F, sce_audio_get_channel_rest_len},
    {0xE9D97901, sce_audio_get_channel_rest_len},
};

}  // namespace

void install_audio(kelprun::Runtime& runtime) {
  reset_audio_state();
  audio_state().sas.trace = kelprun::env_switch_on("TALVOK_SAS_TRACE");
  for (const AudioCall& call : kAudioCalls) {
    kelprun::register_hle(runtime, "sceAudio", call.nid, call.handler);
  }
  install_sas(runtime);
}

}  // namespace talvok
