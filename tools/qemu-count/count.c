/* count.c: a TCG plugin for qemu-user that counts the guest's instructions, exactly: each
 * translation block adds its instruction count to its thread's counter as it starts, so the
 * same program with the same input gives the same counts on every run.
 *
 * Arguments (-plugin libcount.so,ARG=VALUE,...):
 *   out=FILE       where the counts go (default: standard error)
 *   on=ADDR        counting of frames: the instruction at ADDR (hex) starts counting the
 *   off=ADDR       calling thread's frame, the one at off= stops it (pauses, inside a frame),
 *   frame=ADDR     and the one at frame= ends the frame, printing what was counted (the one
 *   drop=ADDR      at drop=, optional, ends it without printing)
 *   profile=on     with frames: the instructions counted inside frames by the address of the
 *                  translation block that ran them ("pc ADDR COUNT" lines, for a symbol map)
 *   cache=on       with frames: the frames' data accesses through a model of a 16 KiB, 4-way
 *                  set-associative data cache of 32-byte lines, LRU, write-allocate (the L1 of
 *                  the JZ47xx cores), counted on from the first frame: "cache K ACCESSES
 *                  MISSES" a frame, the misses counted by line filled
 *
 * In frames the divisions (div, divu and their kin, by their disassembly) are counted too:
 * "divisions K N" a frame.
 *
 * Out: "thread N INSNS" for every thread at exit, and with frames "frame K INSNS" per frame.
 * A frame's instructions are those of the thread that marks it, whichever thread that is (the
 * benchmark's main thread, or SDL's audio thread for the mixer's buffers); frames of two
 * threads at once would interleave. Threads are qemu's vCPUs: in qemu-user each guest thread
 * is one. */
#include <inttypes.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <qemu-plugin.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

enum { MAX_THREADS = 256, MAX_BLOCKS = 1 << 16 };

struct thread_count {
    uint64_t insns;
    uint64_t divisions, accesses, misses; /* in the open frame */
    uint64_t frame_start;                 /* insns when the open stretch of the frame began */
    uint64_t frame;                       /* counted in the open frame so far */
    int counting;
};
static struct thread_count threads[MAX_THREADS];
static unsigned max_thread;
static uint64_t mark_on, mark_off, mark_frame, mark_drop;
static int profile, cache_model;

enum { CACHE_SETS = 16384 / 32 / 4, CACHE_WAYS = 4, CACHE_LINE_BITS = 5 };
static uint64_t cache_tag[CACHE_SETS][CACHE_WAYS]; /* line address + 1; 0: empty */
static uint64_t cache_used[CACHE_SETS][CACHE_WAYS];
static uint64_t cache_clock;
static FILE *out;
static unsigned long frames;

/* Profile: one slot per translated block start (a block translated again gets its slot back). */
struct block {
    uint64_t pc;
    uint64_t insns; /* counted inside frames */
    unsigned n;     /* instructions in the block */
};
static struct block blocks[MAX_BLOCKS];
static unsigned num_blocks;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static struct thread_count *thread_of(unsigned cpu) {
    if (cpu >= MAX_THREADS) {
        fprintf(stderr, "count: more than %d threads\n", MAX_THREADS);
        exit(1);
    }
    if (cpu > max_thread)
        max_thread = cpu;
    return &threads[cpu];
}

static void block_exec(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    t->insns += (uintptr_t)udata;
}

static void block_exec_profiled(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    struct block *b = udata;
    t->insns += b->n;
    if (t->counting)
        __atomic_add_fetch(&b->insns, b->n, __ATOMIC_RELAXED);
}

static void division(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    (void)udata;
    if (t->counting)
        t->divisions++;
}

static void cache_line(struct thread_count *t, uint64_t line) {
    unsigned set = (unsigned)(line % CACHE_SETS);
    int victim = 0;
    t->accesses++;
    cache_clock++;
    for (int w = 0; w < CACHE_WAYS; w++) {
        if (cache_tag[set][w] == line + 1) {
            cache_used[set][w] = cache_clock;
            return;
        }
        if (cache_used[set][w] < cache_used[set][victim])
            victim = w;
    }
    t->misses++;
    cache_tag[set][victim] = line + 1;
    cache_used[set][victim] = cache_clock;
}

static void memory_access(unsigned cpu, qemu_plugin_meminfo_t info, uint64_t vaddr, void *udata) {
    struct thread_count *t = thread_of(cpu);
    unsigned size = 1u << qemu_plugin_mem_size_shift(info);
    (void)udata;
    if (!t->counting)
        return;
    uint64_t first = vaddr >> CACHE_LINE_BITS, last = (vaddr + size - 1) >> CACHE_LINE_BITS;
    cache_line(t, first);
    if (last != first)
        cache_line(t, last);
}

static void at_on(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    (void)udata;
    if (!t->counting) {
        t->counting = 1;
        t->frame_start = t->insns;
    }
}

static void at_off(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    (void)udata;
    if (t->counting) {
        t->counting = 0;
        t->frame += t->insns - t->frame_start;
    }
}

static void at_frame(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    (void)udata;
    at_off(cpu, NULL);
    fprintf(out, "frame %lu %" PRIu64 "\n", frames, t->frame);
    fprintf(out, "divisions %lu %" PRIu64 "\n", frames, t->divisions);
    if (cache_model)
        fprintf(out, "cache %lu %" PRIu64 " %" PRIu64 "\n", frames, t->accesses, t->misses);
    frames++;
    t->frame = t->divisions = t->accesses = t->misses = 0;
}

static void at_drop(unsigned cpu, void *udata) {
    struct thread_count *t = thread_of(cpu);
    (void)udata;
    at_off(cpu, NULL);
    t->frame = t->divisions = t->accesses = t->misses = 0;
}

static struct block *block_slot(uint64_t pc, unsigned n) {
    pthread_mutex_lock(&lock);
    for (unsigned i = 0; i < num_blocks; i++)
        if (blocks[i].pc == pc && blocks[i].n == n) {
            pthread_mutex_unlock(&lock);
            return &blocks[i];
        }
    if (num_blocks == MAX_BLOCKS) {
        fprintf(stderr, "count: more than %d blocks to profile\n", MAX_BLOCKS);
        exit(1);
    }
    struct block *b = &blocks[num_blocks++];
    b->pc = pc;
    b->n = n;
    pthread_mutex_unlock(&lock);
    return b;
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
    size_t n = qemu_plugin_tb_n_insns(tb);
    (void)id;
    if (profile)
        qemu_plugin_register_vcpu_tb_exec_cb(tb, block_exec_profiled, QEMU_PLUGIN_CB_NO_REGS,
                                             block_slot(qemu_plugin_tb_vaddr(tb), (unsigned)n));
    else
        qemu_plugin_register_vcpu_tb_exec_cb(tb, block_exec, QEMU_PLUGIN_CB_NO_REGS,
                                             (void *)(uintptr_t)n);
    if (mark_on == 0)
        return;
    for (size_t i = 0; i < n; i++) {
        struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
        uint64_t pc = qemu_plugin_insn_vaddr(insn);
        char *text = qemu_plugin_insn_disas(insn);
        /* "div", "divu", "sdiv", "udiv", not "divsi3" calls */
        const char *op = text;
        while (op != NULL && *op == ' ')
            op++;
        if (op != NULL && (strncmp(op, "div", 3) == 0 || strncmp(op, "sdiv", 4) == 0 ||
                           strncmp(op, "udiv", 4) == 0))
            qemu_plugin_register_vcpu_insn_exec_cb(insn, division, QEMU_PLUGIN_CB_NO_REGS, NULL);
        free(text);
        if (cache_model)
            qemu_plugin_register_vcpu_mem_cb(insn, memory_access, QEMU_PLUGIN_CB_NO_REGS,
                                             QEMU_PLUGIN_MEM_RW, NULL);
        if (pc == mark_on)
            qemu_plugin_register_vcpu_insn_exec_cb(insn, at_on, QEMU_PLUGIN_CB_NO_REGS, NULL);
        else if (pc == mark_off)
            qemu_plugin_register_vcpu_insn_exec_cb(insn, at_off, QEMU_PLUGIN_CB_NO_REGS, NULL);
        else if (pc == mark_frame)
            qemu_plugin_register_vcpu_insn_exec_cb(insn, at_frame, QEMU_PLUGIN_CB_NO_REGS, NULL);
        else if (pc == mark_drop && mark_drop != 0)
            qemu_plugin_register_vcpu_insn_exec_cb(insn, at_drop, QEMU_PLUGIN_CB_NO_REGS, NULL);
    }
}

static void at_exit(qemu_plugin_id_t id, void *p) {
    (void)id;
    (void)p;
    for (unsigned i = 0; i <= max_thread; i++)
        fprintf(out, "thread %u %" PRIu64 "\n", i, threads[i].insns);
    for (unsigned i = 0; i < num_blocks; i++)
        if (blocks[i].insns != 0)
            fprintf(out, "pc %" PRIx64 " %" PRIu64 "\n", blocks[i].pc, blocks[i].insns);
    fflush(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc,
                                           char **argv) {
    (void)info;
    out = stderr;
    for (int i = 0; i < argc; i++) {
        const char *a = argv[i];
        if (strncmp(a, "out=", 4) == 0) {
            out = fopen(a + 4, "w");
            if (out == NULL) {
                perror(a + 4);
                return -1;
            }
        } else if (strncmp(a, "on=", 3) == 0) {
            mark_on = strtoull(a + 3, NULL, 16);
        } else if (strncmp(a, "off=", 4) == 0) {
            mark_off = strtoull(a + 4, NULL, 16);
        } else if (strncmp(a, "frame=", 6) == 0) {
            mark_frame = strtoull(a + 6, NULL, 16);
        } else if (strncmp(a, "drop=", 5) == 0) {
            mark_drop = strtoull(a + 5, NULL, 16);
        } else if (strcmp(a, "cache=on") == 0) {
            cache_model = 1;
        } else if (strcmp(a, "profile=on") == 0) {
            profile = 1;
        } else {
            fprintf(stderr, "count: unknown argument %s\n", a);
            return -1;
        }
    }
    if ((mark_on != 0) != (mark_off != 0) || (mark_on != 0) != (mark_frame != 0)) {
        fprintf(stderr, "count: on=, off= and frame= go together\n");
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, at_exit, NULL);
    return 0;
}
