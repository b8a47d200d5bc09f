/*
 * Connects the ATRAC handlers to the guest by registering each one under its nid in sceAtrac3plus,
 * and prepares the shared state they work on. Starting the service clears that state, including
 * the context memory address, so the address has to be set after the start and before the guest
 * asks for an id.
 */
#include <cstdlib>

#include "atrac_calls.h"
#include "kelprun/env.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_state.h"

namespace talvok {

namespace {

struct AtracCall {
  u32 nid;
  void (*handler)(kelprun::Runtime&, kelprun::AllegrexContext&);
};

constexpr AtracCall kAtracCalls[] = {
    {0x780F88D1, sce_atrac_get_atrac_id},
    {0x61EB33F5, sce_atrac_release_atrac_id},
    {0x0E2A73AB, sce_atrac_set_data},
    {0x7A20E7AF, sce_atrac_set_data_and_get_id},
    {0x132F1ECA, sce_atrac_reinit},
    {0x868120B5, sce_atrac_set_loop_num},
    {0xFAA4F89B, sce_atrac_get_loop_status},
    {0xE88F759B, sce_atrac_get_internal_error_info},
    {0xE23E3A35, sce_atrac_get_next_decode_position},
    {0x36FAABFB, sce_atrac_get_next_sample},
    {0x9AE849A7, sce_atrac_get_remain_frame},
    {0x83E85EA0, sce_atrac_get_second_buffer_info},
    {0x83BF7AFD, sce_atrac_set_second_buffer},
    {0xA2BBA8BE, sce_atrac_get_sound_sample},
    {0x5D268707, sce_atrac_get_stream_data_info},
    {0x7DB31251, sce_atrac_add_stream_data},
    {0x2DD3E298, sce_atrac_get_buffer_info_for_resetting},
    {0x644E5607, sce_atrac_reset_play_position},
    {0x6A8C3CD5, sce_atrac_decode_data},
};

}  // namespace

void start_atrac_service(kelprun::Runtime& runtime) {
  atrac_state() = AtracState{};
  release_live_decoders();
  // Read after the reset above, which would otherwise clear the switch again.
  atrac_state().trace = kelprun::env_switch_on("TALVOK_ATRAC_TRACE");
  install_atrac_calls(runtime);
}

void install_atrac_calls(kelprun::Runtime& runtime) {
  for (const AtracCall& call : kAtracCalls) kelprun::register_hle(runtime, "sceAtrac3plus", call.nid, call.handler);
}

void atrac_set_context_memory(kelprun::Runtime& runtime, u32 address) {
  AtracState& state = atrac_state();
  state.context_memory = address;
  state.id_count = static_cast<i32>(kAtracIds);
  // The block holds one context per id, back to back. It is zeroed only if all of it lies in guest
  // memory, though the address is kept either way.
  if (runtime.memory.in_range(address, kAtracIds * kAtracContextBytes)) {
    runtime.memory.zero(address, kAtracIds * kAtracContextBytes);
  }
}

}  // namespace talvok
