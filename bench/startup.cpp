// Start-up and memory: the real program (ff-run, the handheld build's entry) started with
// posix_spawn, its time stamps read from its output against this program's clock, and the
// peak resident memory of a whole run read from wait4.
#include "bench.h"

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// Each name must match one printed by ff-run's print_stamps, and the order must match
// stamp_titles, since one index serves both tables and the result columns.
static const char *const stamp_names[STAMPS] = {"main",        "sdl_init", "video",
                                                "first_image", "pictures", "first_page"};
const char *const stamp_titles[STAMPS] = {
    "process start to main()",       "to SDL_Init",
    "to the display surface opened", "to the first picture load",
    "to all 17 pictures loaded",     "to the first page on the display (SDL_Flip)"};

// Cuts the running program's own path at its last slash. readlink writes no terminator, so one
// byte is held back for it.
static void exe_dir(char *out, size_t size) {
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n < 0)
        n = 0;
    out[n] = 0;
    char *slash = strrchr(out, '/');
    if (slash)
        *slash = 0;
}

// Runs ff-run with the given argument, none when it is empty; returns 0 on failure.
static int spawn_run(const char *arg, char *output, size_t size, uint64_t *t0, long *maxrss_kb) {
    char path[4096];
    // The 16 bytes held back leave room for "/ff-run" and its terminator, 8 bytes in all.
    exe_dir(path, sizeof path - 16);
    strcat(path, "/ff-run");
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[3] = {(char *)"ff-run", arg[0] != '\0' ? (char *)arg : NULL, NULL};
    pid_t pid;
    *t0 = now_ns();
    int err = posix_spawn(&pid, path, &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end open, the read loop below would never see end of file.
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        fprintf(stderr, "ff-bench: cannot start %s\n", path);
        return 0;
    }
    size_t used = 0;
    ssize_t got;
    while (used + 1 < size && (got = read(fds[0], output + used, size - 1 - used)) > 0)
        used += (size_t)got;
    output[used] = 0;
    close(fds[0]);
    int status;
    struct rusage ru;
    // Waiting comes after the reading, as a child blocked on a full pipe could not exit. wait4
    // reports this one child's usage, where RUSAGE_CHILDREN would give the largest of all children
    // so far.
    wait4(pid, &status, 0, &ru);
    *maxrss_kb = ru.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static double stamp_ms(const char *output, const char *name, uint64_t t0) {
    char key[64];
    snprintf(key, sizeof key, "stamp %s ", name);
    const char *p = strstr(output, key);
    if (p == NULL)
        return -1;
    unsigned long long ns = strtoull(p + strlen(key), NULL, 10);
    // CLOCK_MONOTONIC is shared by all processes, so a stamp 2500000 ns after t0 gives 2.5.
    return (double)(ns - t0) / 1e6;
}

void measure_startup(int runs, startup_figures *out) {
    const int MAX_RUNS = 64;
    static double col[STAMPS][MAX_RUNS];
    memset(out, 0, sizeof *out);
    if (runs > MAX_RUNS)
        runs = MAX_RUNS;
    char output[4096];
    uint64_t t0;
    long rss;
    int n = 0;
    spawn_run("--first-page", output, sizeof output, &t0, &rss); // warms the file cache
    for (int r = 0; r < runs; r++) {
        if (!spawn_run("--first-page", output, sizeof output, &t0, &rss))
            continue;
        for (int k = 0; k < STAMPS; k++)
            col[k][n] = stamp_ms(output, stamp_names[k], t0);
        // Advances on good runs only, so failed ones leave no gaps in the columns.
        n++;
    }
    out->runs = n;
    // With no good run the figures stay at the zeros set above, and col[k][n - 1] is never
    // reached.
    for (int k = 0; k < STAMPS && n > 0; k++) {
        // Must come before the two reads below: samples 5, 3, 4 become 3, 4, 5, so the ends are
        // least and most.
        out->median[k] = median_of(col[k], n); // sorts the column
        out->least[k] = col[k][0];
        out->most[k] = col[k][n - 1];
    }
    // With no argument ff-run opens bench/run.script relative to the inherited working directory.
    if (spawn_run("", output, sizeof output, &t0, &rss)) {
        out->whole_run_rss_kb = rss;
        const char *summary = strstr(output, "run:");
        if (summary)
            snprintf(out->whole_run_summary, sizeof out->whole_run_summary, "%s", summary);
    }
}
