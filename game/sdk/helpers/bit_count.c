/* __clzsi2: MIPS II has no count-leading-zeros instruction. 32 for 0. */
int __clzsi2(unsigned x);

int __clzsi2(unsigned x) {
  if (!x) return 32;
  int n = 0;
  if (!(x >> 16)) { n += 16; x <<= 16; }
  if (!(x >> 24)) { n += 8; x <<= 8; }
  if (!(x >> 28)) { n += 4; x <<= 4; }
  if (!(x >> 30)) { n += 2; x <<= 2; }
  if (!(x >> 31)) n += 1;
  return n;
}
