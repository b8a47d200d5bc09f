/* Imports of the guest test programs (test_imports.csv): host handlers in the recompiled
   run, plain C (test_imports_linux.c) under qemu-mipsel. */
#ifndef TEST_IMPORTS_H
#define TEST_IMPORTS_H

/* a + 2b + 3c + 4d + 5e + 6f + 7g + 8h; e to h arrive in t0-t3. */
unsigned guest_host_sum8(unsigned a, unsigned b, unsigned c, unsigned d, unsigned e,
                         unsigned f, unsigned g, unsigned h);

#endif
