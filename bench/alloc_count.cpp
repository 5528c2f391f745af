// Counts heap allocations. The program replaces the malloc family (exported with -rdynamic, so
// SDL and the C++ library call these too) and hands each call on to the C library's own. In the
// device build, all static, the link wraps them instead (--wrap=malloc...: every call of the
// program, SDL and the C library comes here first) and __real_malloc... are musl's.
#include "bench.h"

#include <errno.h>
#include <stddef.h>

#ifdef FF_BENCH_STATIC_SDL
#define ALLOC(name) __wrap_##name
#define LIBC(name) __real_##name
#else
#define ALLOC(name) name
#define LIBC(name) __libc_##name
#endif

extern "C" {
void *LIBC(malloc)(size_t size);
void *LIBC(calloc)(size_t count, size_t size);
void *LIBC(realloc)(void *p, size_t size);
void LIBC(free)(void *p);
void *LIBC(memalign)(size_t alignment, size_t size);
}

volatile int alloc_counting;
long alloc_main;
long alloc_other;
void *alloc_callers[ALLOC_CALLERS];
int alloc_callers_frame[ALLOC_CALLERS];
int alloc_callers_n;

static __thread int is_main_thread;

void alloc_count_init(void) {
    is_main_thread = 1;
}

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
void *ALLOC(malloc)(size_t size) {
    note(__builtin_return_address(0));
    return LIBC(malloc)(size);
}

void *ALLOC(calloc)(size_t count, size_t size) {
    note(__builtin_return_address(0));
    return LIBC(calloc)(count, size);
}

void *ALLOC(realloc)(void *p, size_t size) {
    note(__builtin_return_address(0));
    return LIBC(realloc)(p, size);
}

void ALLOC(free)(void *p) {
    LIBC(free)(p);
}

void *ALLOC(memalign)(size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    return LIBC(memalign)(alignment, size);
}

void *ALLOC(aligned_alloc)(size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    return LIBC(memalign)(alignment, size);
}

int ALLOC(posix_memalign)(void **out, size_t alignment, size_t size) {
    note(__builtin_return_address(0));
    void *p = LIBC(memalign)(alignment, size);
    if (p == NULL)
        return ENOMEM;
    *out = p;
    return 0;
}
}
