/* Release-2 instructions at -march=mips32r2, where release 1 shifts and masks: a byte
   sign-extended (seb) and a wide bit field taken out of a word (ext). */
int widen(int x) { return (signed char)x; }

unsigned field(unsigned word) { return (word >> 4) & 0x1ffff; }
