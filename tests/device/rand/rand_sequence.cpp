// Prints what the C library's generator gives: rand() unseeded and after srand() with several
// seeds, random() beside it on the same state, and the other state sizes of initstate. Built
// for a device over its musl and for the desktop over glibc; rand_test.py compares the two.
// Only C headers: the device build has no C++ library.
#include <stdio.h>
#include <stdlib.h>

static void draws(const char *what, unsigned long (*draw)(void), int n) {
    printf("%s:", what);
    for (int i = 0; i < n; i++)
        printf(" %lu", draw());
    printf("\n");
}

static unsigned long draw_rand(void) {
    return (unsigned long)rand();
}
static unsigned long draw_random(void) {
    return (unsigned long)random();
}

// Deep into a sequence: the 10000th value after skipping the rest.
static void far_draw(const char *what) {
    for (int i = 0; i < 9999; i++)
        rand();
    printf("%s: %lu\n", what, (unsigned long)rand());
}

int main(void) {
    draws("unseeded rand", draw_rand, 40);
    far_draw("unseeded rand, 10040th");

    static const unsigned seeds[] = {
        1, 0, 2, 42, 12345, 127773, 16807, 2147483646u, 2147483647u, 2147483648u, 4294967295u};
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; i++) {
        char what[64];
        srand(seeds[i]);
        snprintf(what, sizeof what, "srand(%u) rand", seeds[i]);
        draws(what, draw_rand, 40);
        snprintf(what, sizeof what, "srand(%u) rand, 10041st", seeds[i]);
        far_draw(what);
    }

    // rand() and random() draw from one state, srandom() seeds it as srand() does.
    srandom(7);
    for (int i = 0; i < 4; i++) {
        draws("srandom(7) rand", draw_rand, 3);
        draws("srandom(7) random", draw_random, 3);
    }

    // initstate's state sizes: 8 (a plain congruential generator), 32, 64, 128, 256 bytes;
    // setstate goes back to a state where it was left.
    static char states[5][256];
    static const size_t sizes[] = {8, 32, 64, 128, 256};
    char *before = NULL;
    for (int i = 0; i < 5; i++) {
        char what[64];
        char *old = initstate(1000u + (unsigned)i, states[i], sizes[i]);
        if (i == 0)
            before = old;
        snprintf(what, sizeof what, "initstate(%u, %u bytes) random", 1000u + i,
                 (unsigned)sizes[i]);
        draws(what, draw_random, 40);
    }
    setstate(states[1]);
    draws("setstate(32 bytes) random", draw_random, 10);
    setstate(before);
    draws("setstate(the first) rand", draw_rand, 10);
    return 0;
}
