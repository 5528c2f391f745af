/* ARMv6 and ARMv7 instructions where ARMv5TE shifts and masks: a byte swap (rev), a byte
   sign-extended (sxtb) and, for ARMv7, a bit field taken out of a word (ubfx). */
unsigned swap(unsigned x) { return __builtin_bswap32(x); }

int widen(int x) { return (signed char)x; }

unsigned field(unsigned word) { return (word >> 4) & 0x1ffff; }
