#pragma once
// The benchmark program's modes: the host writes one into the guest's bench_mode before a run.
enum BenchMode : unsigned {
  kTrace,
  kTraceNaive,
  kTaskWalk,
  kNodeNew,
  kAtan2Table,
  kAtan2Sdk,
  kSineTable,
  kSineSdk,
  kTablesOnly,
  kPadUpdate,
  kDbgPuts
};
