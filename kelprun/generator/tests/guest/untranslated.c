/* An instruction the generator leaves untranslated: the run must stop right there. */
#include "guest_test.h"

void test_main(void) {
  result_put(1);
  __asm__ volatile(".globl untranslated_site\nuntranslated_site: break 7");
  result_put(2);
}
