// The progress tables: those a script installs from its package (the rule set-id table of 12
// rules by five set ids, the 56 rule records in their package form, kept for the rule code),
// the threshold words that scripts set for the 2D interface, and the goal word.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kProgSetIds = 60,
  kProgRuleSources = 56,
  kProgRuleSourceBytes = 736,  // a rule record in its package form (a file format)
  kProgThresholds = 100  // the table's word 100 is the stage result's grade
};

struct ProgTables {
  int16_t set_ids[kProgSetIds];
  uint8_t rule_sources[kProgRuleSources][kProgRuleSourceBytes];
};

extern ProgTables GameProgTables;
extern int32_t ProgThresholds[kProgThresholds];

// Copies the 12 x 5 signed 16-bit set ids.
void ProgInstallTableA(const void* table);
// Copies the 56 rule records.
void ProgInstallTableB(const void* table);
// Set id n (0-59); 0 outside.
int32_t ProgRuleSetId(int32_t n);

SDK_EXTERN_C_END
