// The report: the tables ff-bench prints, over the measurements' figures.
#include "bench.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

// Takes the processor from the first "model name" line of /proc/cpuinfo, as that line is repeated
// for each core. Where the file or the line is missing, "unknown" is printed and the report goes
// on.
void print_machine(void) {
    char model[256] = "unknown";
    FILE *f = fopen("/proc/cpuinfo", "r");
    if (f) {
        char line[512];
        while (fgets(line, sizeof line, f)) {
            if (strncmp(line, "model name", 10) == 0) {
                const char *colon = strchr(line, ':');
                if (colon) {
                    // Skips the colon and the blank after it, so "model name : X" gives "X".
                    snprintf(model, sizeof model, "%s", colon + 2);
                    // fgets keeps the line's newline. Without one, strcspn gives the string's
                    // length and the write lands on the terminator already there.
                    model[strcspn(model, "\n")] = 0;
                }
                break;
            }
        }
        fclose(f);
    }
    double load = 0;
    f = fopen("/proc/loadavg", "r");
    if (f) {
        // The first number is the load over the last minute. A high one warns that other work may
        // have disturbed the timings below.
        if (fscanf(f, "%lf", &load) != 1)
            load = 0;
        fclose(f);
    }
    printf("Machine: %s, %ld cores, load average %.1f; compiler %s, %s build\n", model,
           sysconf(_SC_NPROCESSORS_ONLN), load, __VERSION__, FF_BUILD_TYPE);
    printf("Work is real time on this machine (SDL_Delay faked and excluded); rects and pixels "
           "are what SDL_UpdateRects or SDL_Flip received; blits and fills every call, clipped "
           "ones too; allocs are heap allocations on the main thread; all per frame.\n");
}

void print_header_row(void) {
    // The column widths here have to match those in print_row, or the figures no longer stand
    // under their titles.
    printf("%-24s %-6s %6s %9s %9s %9s %8s %9s %7s %7s %8s\n", "scenario", "draw", "frames",
           "median us", "p99 us", "max us", "rects", "pixels", "blits", "fills", "allocs");
}

void print_row(int scenario, int mode, const stats &st) {
    // The line is left open, since what ends it depends on whether calls were counted.
    printf("%-24s %-6s %6d %9.2f %9.2f %9.2f %8.1f %9.0f", scenario_titles[scenario],
           mode_names[mode], st.frames, st.median_us, st.p99_us, st.max_us, st.rects, st.pixels);
    // summarize has already made blits and fills means per frame, but allocs is still a sum over
    // the records, so it is divided here: 3 allocations in 300 frames print as 0.010.
    if (calls_counted)
        printf(" %7.1f %7.1f %8.3f\n", st.blits, st.fills,
               st.frames ? (double)st.allocs / st.frames : 0.0);
    else
        printf("  (blits, fills, allocs: not counted)\n");
    // The repaint's median is taken on its own, not from the frame with the median work, so
    // subtracting the two gives only roughly the game's share.
    if (mode == MODE_FULL && st.repaint_us > 0) {
        printf("    of it the full repaint: median %.2f us", st.repaint_us);
        if (calls_counted)
            printf(", %.1f blits, %.1f fills", st.repaint_blits, st.repaint_fills);
        printf("; the rest is the game's frame, its draws clipped to nothing\n");
    }
}

// FRAMES is the number of steady records behind the row just printed. Zero returns early because
// it divides the particles.
void print_notes(int scenario, int frames) {
    if (scenario == SC_ATTRACT || frames == 0)
        return;
    printf("    %s: cannon destroyed in %d frames, ball in flight in %d, %.1f particles a "
           "frame, %d tip-overs, %d level advances\n",
           scenario_names[scenario], notes.cannon_down_frames, notes.shot_frames,
           (double)notes.particles / frames, notes.tip_overs, notes.level_ups);
}

// The callers of the first allocations counted in the steady-state records.
void print_alloc_callers(int first) {
    int shown = 0;
    for (int i = 0; i < alloc_callers_n; i++) {
        // Allocations from before the first steady frame belong to the warm-up and are passed
        // over.
        if (alloc_callers_frame[i] < first)
            continue;
        if (shown++ == 0)
            printf("    first heap allocations on the main thread, by caller:\n");
        Dl_info info;
        // The offset from the module's load address stays the same when the module is loaded
        // elsewhere in the next run, so it can be looked up in the binary even when no symbol name
        // is found.
        if (dladdr(alloc_callers[i], &info) && info.dli_fname)
            printf("      %p %s+0x%lx %s\n", alloc_callers[i], info.dli_fname,
                   (unsigned long)((char *)alloc_callers[i] - (char *)info.dli_fbase),
                   info.dli_sname ? info.dli_sname : "");
        else
            printf("      %p\n", alloc_callers[i]);
    }
    // Empties the list once it is printed, so that these callers are not listed again under a
    // later row.
    alloc_callers_n = 0;
}

// Both arrays are indexed by scenario. every_figure leaves the tip-over entry of FULL unfilled, so
// the loop must skip it.
void print_full_against_dirty(const stats *dirty, const stats *full) {
    printf("\n(full: the same frames with the game's draws clipped to nothing and a full-screen "
           "repaint where it hands its rectangles over; none: the same frames with the game's "
           "draws clipped to nothing and nothing reaching the display)\n");
    printf("\nFull repaint against dirty rectangles (median work, and pixels brought to the "
           "display):\n");
    for (int sc = 0; sc < NUM_SCENARIOS; sc++) {
        if (sc == SC_TIPOVER)
            continue;
        // A ratio with nothing to divide by prints as 0. With 50 us dirty and 400 us full it
        // prints 8.0.
        printf("  %-24s %7.1f times the work, %7.1f times the pixels\n", scenario_titles[sc],
               dirty[sc].median_us > 0 ? full[sc].median_us / dirty[sc].median_us : 0,
               dirty[sc].pixels > 0 ? full[sc].pixels / dirty[sc].pixels : 0);
    }
    // Here a record spans a whole sequence, and flips is a sum over all records. With 4 records,
    // 80 flips and a median of 10000 us, that makes 20 pages a sequence and 500 us a page.
    const stats &tip = dirty[SC_TIPOVER];
    printf("  (tip-over: %.0f us for the whole sequence, %ld pages, %.1f us a page)\n",
           tip.median_us, tip.frames ? tip.flips / tip.frames : 0,
           tip.flips ? tip.median_us * tip.frames / tip.flips : 0);
}

// Blits and pixels by picture, counted over FRAMES frames.
void print_pictures(const picture_count *counts, int frames) {
    if (!calls_counted) {
        printf("\nBusiest play by picture: not counted (nothing stands in front of the device "
               "build's SDL)\n");
        return;
    }
    printf("\nBusiest play, per frame by picture (blits onto the screen, pixels painted, share "
           "of them opaque in the picture):\n");
    printf("  %-20s %8s %9s %8s\n", "picture", "blits", "pixels", "opaque");
    long total_blits = 0, total_pixels = 0, total_opaque = 0;
    for (int i = 0; i < NUM_IMAGES; i++) {
        const picture_count &c = counts[i];
        if (c.blits == 0)
            continue;
        printf("  %-20s %8.1f %9.1f %7.0f%%\n", image_names[i], (double)c.blits / frames,
               (double)c.pixels / frames, c.pixels ? 100.0 * c.opaque / c.pixels : 0.0);
        total_blits += c.blits;
        total_pixels += c.pixels;
        total_opaque += c.opaque;
    }
    // The share comes from the summed pixels, so large pictures weigh more: 10 pixels all opaque
    // and 90 with none give 10%, not the 50% a mean of the rows would.
    printf("  %-20s %8.1f %9.1f %7.0f%%\n", "all pictures", (double)total_blits / frames,
           (double)total_pixels / frames, total_pixels ? 100.0 * total_opaque / total_pixels : 0);
    // The entry after the last picture holds the fills, with their number in its blits field. They
    // stay out of the totals above.
    const picture_count &f = counts[NUM_IMAGES];
    printf("  %-20s %8.1f %9.1f\n", "fills (SDL_FillRect)", (double)f.blits / frames,
           (double)f.pixels / frames);
}

// describe_picture reads the pictures as the set in use holds them. Call this before picture_costs
// or measure_picture_sets, which both leave the plain set in place.
void print_blitters(void) {
    printf("\nHow SDL blits each kind of picture onto the screen (from the surfaces' flags and "
           "formats):\n");
    static const int shown[] = {IMG_PANEL, IMG_BADDIE1, IMG_LETTERS, IMG_CANNON};
    for (int i : shown) {
        char text[400];
        describe_picture(i, text, sizeof text);
        printf("  %-12s %s\n", image_names[i], text);
    }
}

// The times are already per blit; REPS only goes into the title. ns[0] is the plain set and ns[1]
// the run-length encoded one.
void print_picture_costs(const piece_cost *costs, int n, int reps) {
    printf("\nWhat a picture costs to blit onto the screen (%d blits each, real time per blit):\n",
           reps);
    printf("  %-34s %7s %7s %7s %9s %9s\n", "picture", "size", "opaque", "clear", "plain ns",
           "rle ns");
    for (int p = 0; p < n; p++) {
        char size[16];
        // Joined first so that width and height are padded as a single column.
        snprintf(size, sizeof size, "%dx%d", costs[p].w, costs[p].h);
        // The two shares need not add up to 100%: partly transparent pixels count as neither.
        printf("  %-34s %7s %6.0f%% %6.0f%% %9.1f %9.1f\n", costs[p].name, size,
               100.0 * costs[p].opaque, 100.0 * costs[p].clear, costs[p].ns[0], costs[p].ns[1]);
    }
}

void print_picture_sets(const picture_set_figures *f) {
    printf("\nThe pictures held other ways (the game's code unchanged; the busiest and level 1 "
           "frames, dirty rectangles, and the busiest as a full repaint):\n");
    printf("  %-10s %10s %10s %10s %10s  %s\n", "pictures", "busiest us", "vs plain", "level1 us",
           "full us", "same pixels in every frame (busiest, level 1, attract)");
    // The plain set is the baseline, and its time is divided by the other's, so above 1 means
    // faster: 60 us plain against 40 us gives 1.50x.
    double plain_busy = f[PICS_PLAIN].busiest_us;
    for (int set = 0; set < NUM_PICTURE_SETS; set++) {
        const picture_set_figures &g = f[set];
        // same[] follows the order of checked_scenarios, which the heading repeats; change them
        // together.
        printf("  %-10s %10.2f %9.2fx %10.2f %10.2f  %s %s %s   %s\n", picture_set_names[set],
               g.busiest_us, g.busiest_us > 0 ? plain_busy / g.busiest_us : 0, g.level1_us,
               g.full_us, g.same[0] ? "yes" : "NO", g.same[1] ? "yes" : "NO",
               g.same[2] ? "yes" : "NO", picture_set_titles[set]);
    }
}

void print_scaled(const scaled_figures *rows) {
    printf("\nScaled to a window N times as large, as --scale N does (median work a frame, us; "
           "the attract row redraws its page every frame):\n");
    // measure_scaled fills us[] in this order: unscaled, then 2x and 3x at 16 bits, then both at
    // 32.
    printf("  %-24s %-6s %9s %9s %9s %9s %9s\n", "scenario", "draw", "1x", "2x 16bit", "3x 16bit",
           "2x 32bit", "3x 32bit");
    for (int k = 0; k < SCALED_ROWS; k++) {
        const scaled_figures &r = rows[k];
        printf("  %-24s %-6s", scenario_titles[r.scenario], r.title);
        for (int w = 0; w < SCALED_WAYS; w++)
            printf(" %9.2f", r.us[w]);
        printf("\n");
    }
}

void print_startup(const startup_figures &f) {
    printf("\nStart-up, %d runs of the real program (ff-run: the handheld build's entry, "
           "stopped at its first page), milliseconds from posix_spawn:\n",
           f.runs);
    // With no completed runs there are no medians to show, so the stamps are left out.
    for (int k = 0; k < STAMPS && f.runs > 0; k++)
        printf("  %-45s median %7.2f  min %7.2f  max %7.2f\n", stamp_titles[k], f.median[k],
               f.least[k], f.most[k]);
    if (f.whole_run_rss_kb > 0) {
        printf("\nA whole run (ff-run playing bench/run.script: attract cycle, 1500 drains of the "
               "pilot's hunt, whose fire key starts a game again whenever one ends, attract "
               "cycle, quit): peak resident memory %ld KiB\n",
               f.whole_run_rss_kb);
        // No newline is added, so the summary has to bring its own.
        if (f.whole_run_summary[0])
            printf("  %s", f.whole_run_summary);
    }
}
