// The port layer's start and stop: its three pools (ports, units, fades), each with a free
// list, and the ports' in-use list.
#include "sound/zqv/zqvport.h"

#include "sound/zqv/zqvport_state.h"
#include "sound/zqv/zqvpsp.h"

namespace {

constexpr char kSource[] = "zqvport.cpp";

// Makes the free list before allocating, so its head is valid even when the allocation fails and
// null is returned.
template <typename Record>
Record* pool(int32_t count, ZqvSlotLink* free) {
  zqvSlotListMake(free);
  auto* records = static_cast<Record*>(zqvMemAllocArray(static_cast<uint32_t>(count), sizeof(Record), 1));
  if (records != nullptr) zqvSlotListInit(free, records, count, sizeof(Record));
  return records;
}

// Negative settings become 0, so the counts can be cast to unsigned for the allocation.
int count_setting(const char* text, const char* key, int fallback) {
  int value = 0;
  zqvConfGetInt(text, key, &value, fallback);
  return value > 0 ? value : 0;
}

}  // namespace

ZqvPortState ZqvPorts;

extern "C" {

int zqvPortInit(const char* text) {
  // A repeated start keeps the existing pools and ignores the new text.
  if (ZqvPorts.initialised != 0) return 1;
  ZqvPorts = {};
  ZqvPorts.port_count = count_setting(text, "zqv-port-nslot", 32);
  ZqvPorts.unit_count = count_setting(text, "zqv-port-nunit", 64);
  ZqvPorts.fade_count = count_setting(text, "zqv-port-nfade", 64);
  zqvConfGetInt(text, "zqv-onwave-exp", &ZqvPorts.onwave_exp, 0);
  if (ZqvPorts.onwave_exp != 0) ZQV_INFO(" on wave exp\n");
  zqvSlotListMake(&ZqvPorts.used);
  ZqvPorts.ports = pool<ZqvPortSlot>(ZqvPorts.port_count, &ZqvPorts.free_ports);
  ZqvPorts.units = pool<ZqvPortUnit>(ZqvPorts.unit_count, &ZqvPorts.free_units);
  ZqvPorts.fades = pool<ZqvPortFade>(ZqvPorts.fade_count, &ZqvPorts.free_fades);
  // A null pool is a failure only if records were asked for; a count set to 0 is allowed.
  if ((ZqvPorts.ports == nullptr && ZqvPorts.port_count > 0) || (ZqvPorts.units == nullptr && ZqvPorts.unit_count > 0) ||
      (ZqvPorts.fades == nullptr && ZqvPorts.fade_count > 0)) {
    ZQV_ERROR(kSource, "failed to allocate port\n");
    // zqvPortTerm returns at once while this is 0, so it is set first to let the pools that were
    // made be freed.
    ZqvPorts.initialised = 1;
    zqvPortTerm();
    return 0;
  }
  ZqvPorts.initialised = 1;
  return 1;
}

void zqvPortTerm(void) {
  if (ZqvPorts.initialised == 0) return;
  zqvMemFree(ZqvPorts.fades);
  zqvMemFree(ZqvPorts.units);
  zqvMemFree(ZqvPorts.ports);
  ZqvPorts = {};
}

int zqvPortGetFadeCount(void) { return ZqvPorts.fade_count; }

int zqvPortGetFreeFadeCount(void) {
  // The count comes from walking the list, so the lock keeps fades from being taken or returned
  // meanwhile.
  zqvPspLock();
  const int count = zqvSlotListIds(&ZqvPorts.free_fades, nullptr);
  zqvPspUnlock();
  return count;
}

}  // extern "C"
