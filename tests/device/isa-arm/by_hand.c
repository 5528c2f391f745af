/* ARMv6 and ARMv7 code in an object built for ARMv5TE: an exclusive load and store and a
   barrier, and the ARMv6 thread register read through CP15, all written in assembly. The
   last one is named as one of musl's helpers, which are let through. */
int load_exclusive(int *p) {
    int v;
    __asm__ volatile(".arch armv7-a\n\tldrex %0, [%1]\n\tdmb ish\n\t.arch armv5te"
                     : "=r"(v)
                     : "r"(p)
                     : "memory");
    return v;
}

void *thread_register(void) {
    void *tp;
    __asm__("mrc p15, 0, %0, c13, c0, 3" : "=r"(tp));
    return tp;
}

void *__a_gettp_cp15(void) {
    void *tp;
    __asm__("mrc p15, 0, %0, c13, c0, 3" : "=r"(tp));
    return tp;
}
