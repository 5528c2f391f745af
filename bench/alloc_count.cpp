// Counts heap allocations. The desktop program replaces the malloc family (exported with
// -rdynamic, so SDL and the C++ library call these too) and hands each call on to the C
// library's own. The device build, all static, puts nothing in front of musl's: its
// allocations are not counted, and the counters stay at 0.
#include "bench.h"

#include <errno.h>
#include <stddef.h>

#ifndef FF_BENCH_STATIC_SDL
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void __libc_free(void *p);
void *__libc_memalign(size_t alignment, size_t size);
}
#endif

volatile int alloc_counting;
long alloc_main;
long alloc_other;
void *alloc_callers[ALLOC_CALLERS];
int alloc_callers_frame[ALLOC_CALLERS];
int alloc_callers_n;

// Zero in every new thread, so only the thread that called alloc_count_init() counts as main.
static __thread int is_main_thread;

void alloc_count_init(void) {
    is_main_thread = 1;
}

#ifndef FF_BENCH_STATIC_SDL
static inline void note(void *caller) {
    if (!alloc_counting)
        return;
    if (is_main_thread) {
        if (alloc_callers_n < ALLOC_CALLERS) {
            alloc_callers_frame[alloc_callers_n] = num_records;
            alloc_callers[alloc_callers_n++] = caller;
        }
        alloc_main++;
    } else {
        __atomic_add_fetch(&alloc_other, 1, __ATOMIC_RELAXED);
    }
}

extern "C" {
void *malloc(size_t size) {
    note(__builtin_return_address(0));
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size) {
    note(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void *realloc(void *p, size_t size) {
    // Counts one per call, even if the block is resized in place.
    note(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

// Not counted, but replaced so that blocks return to the allocator they came from.
void free(void *p) {
    __libc_free(p);
}

void *memalign(size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    void *p = __libc_memalign(alignment, size);
    if (p == NULL)
        return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
