/* Release-2 and DSP code in an object built for release 1: its ELF header says release 1, so a
   disassembly that follows the header prints these as ".word" too. */
int widen_by_hand(int x) {
    int y;
    __asm__(".set push\n\t.set mips32r2\n\tseb %0, %1\n\t.set pop" : "=r"(y) : "r"(x));
    return y;
}

int add_bytes(int a, int b) {
    int y;
    __asm__(".set push\n\t.set mips32r2\n\t.set dsp\n\taddu.qb %0, %1, %2\n\t.set pop"
            : "=r"(y)
            : "r"(a), "r"(b));
    return y;
}
