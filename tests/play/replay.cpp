/*
 * Plays a script of input through the game loop and tallies what happened. run_replay hooks the
 * harness's drain, starts the game from the script's seed and runs the frames. At each drain the
 * hook looks up the events for that frame and drain, and after each frame the tally compares the
 * globals with their earlier values.
 */
#include "replay.h"

#include <stdio.h>
#include <stdlib.h>

std::string checkpoint_line(const loop_state *s) {
    char line[128];
    checkpoint_text(s, line, sizeof line);
    return line;
}

// The drain hook captures nothing and reaches the run through these, so only one run can be under
// way at a time.
static replay_script *current;
static loop_state *current_state;
static decide_fn current_decide;
static replay_counter counter;

replay_tally run_replay(replay_script *script, int max_frames,
                        void (*on_frame)(const loop_state *s, void *ctx), void *ctx,
                        decide_fn decide) {
    harness_reset();
    harness_dry_limit = 0; // the script is fed through the hook, not the harness's queue
    loop_state s;
    current = script;
    current_state = &s;
    current_decide = decide;
    replay_counter_start(&counter);
    harness_on_drain = [](int, std::vector<SDL_Event> &batch) {
        int frame = current_state->frame_count;
        int sub = replay_count_drain(&counter, frame);
        if (current_decide) {
            std::vector<SDL_Event> own;
            current_decide(current_state, frame, sub, own);
            for (const SDL_Event &e : own) {
                // Added before the lookup below, so that the new events are found and delivered in
                // this same drain.
                if (!replay_add(current, frame, sub, &e)) {
                    fprintf(stderr, "replay: the script is full at frame %d\n", frame);
                    abort();
                }
            }
        }
        const replay_drain *d = replay_find(current, frame, sub);
        if (d != nullptr)
            batch.assign(current->events + d->first, current->events + d->first + d->count);
    };

    srand(script->seed);
    start_game(&s);
    replay_tally t;
    while (!s.done && t.frames < max_frames) {
        int before_score = score, before_level = level, before_exploding = player_exploding;
        int drains = harness_drains();
        game_frame(&s);
        t.frames++;
        if (score > before_score)
            t.hits++;
        if (level > before_level)
            t.level_ups++;
        // Only the step from zero counts, so a cannon that goes on exploding for many frames is
        // one crush.
        if (before_exploding == 0 && player_exploding != 0)
            t.crushes++;
        if (harness_drains() - drains == 3)
            t.tip_overs++;
        if (level > t.highest_level)
            t.highest_level = level;
        if (on_frame)
            on_frame(&s, ctx);
    }
    // The hook reads s through current_state, and s ends with this function.
    harness_on_drain = nullptr;
    current = nullptr;
    current_state = nullptr;
    return t;
}
