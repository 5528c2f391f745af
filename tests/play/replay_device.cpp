// The replay of tests/play/replay/input.txt on a device program's own code: the device build's
// game and sound libraries, linked with the shared fake display (a fake clock and the script's
// events, SDL's dummy driver drawing) instead of the real one. It prints the checkpoint lines
// of replay_test.cpp (frame, play state and screen checksums, score, level) every 100 frames
// and at the end, for replay_device_test.py to compare with tests/play/replay/expected.txt.
// The device build has no C++ library: the script and the checksums come from replay_core.h.
//
//     replay_device SCRIPT      (from the repository root, where data/images/ lies)
#include "display.h"
#include "display_fake.h"
#include "fulcrum.h"
#include "replay_core.h"

#include <stdio.h>
#include <stdlib.h>

static replay_script script;
static const loop_state *playing; // the game being replayed, for its frame_count at a drain
static replay_counter counter;

// As replay.cpp's drain hook: the batch of a drain is the script's line for the frame it
// happens in and its number within that frame.
static void on_drain(int) {
    if (playing == NULL)
        return;
    int frame = playing->frame_count;
    const replay_drain *d = replay_find(&script, frame, replay_count_drain(&counter, frame));
    for (int i = 0; d != NULL && i < d->count; i++)
        fake_queue(&script.events[d->first + i]);
}

static void checkpoint(const loop_state *s) {
    char line[128];
    checkpoint_text(s, line, sizeof line);
    printf("%s\n", line);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: replay_device SCRIPT\n");
        return 2;
    }
    char error[512];
    if (!replay_read(&script, argv[1], error, sizeof error)) {
        fprintf(stderr, "replay_device: %s\n", error);
        return 1;
    }
    if (script.num_drains == 0) {
        fprintf(stderr, "replay_device: %s has no drains\n", argv[1]);
        return 1;
    }
    if (!setup()) {
        fprintf(stderr, "replay_device: the game's start-up failed\n");
        return 1;
    }
    // The screens can be compared where the pictures and the depth are those of the record.
    printf("screens %dbpp pictures %016llx\n", screen->format->BitsPerPixel,
           (unsigned long long)pictures_hash());

    int last_frame = replay_last_frame(&script);
    loop_state s;
    fake_hooks.drain = on_drain;
    fake_now = 0;
    replay_counter_start(&counter);
    srand(script.seed);
    start_game(&s);
    playing = &s;
    int frames = 0;
    while (!s.done && frames < last_frame + 1000) {
        game_frame(&s);
        frames++;
        if (s.frame_count % 100 == 0 || s.done)
            checkpoint(&s);
    }
    playing = NULL;
    printf("frames %d\n", frames);
    finish();
    return 0;
}
