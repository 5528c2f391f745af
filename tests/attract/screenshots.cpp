// Saves the README's screenshots as BMP files: the three attract pages, a game in play with
// debris flying and the tip-over countdown. The game runs headless on the harness's clock,
// steered frame by frame by the pilot (tests/harness/pilot.h).
//
//   attract_screenshots OUTPUT_FOLDER [OPTION...]
// The options are the program's own (the launchers' --buttons, say), read as it reads them.
#include "harness.h"
#include "pilot.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

std::string out;
bool tipping; // the countdown is saved from the board tipped on purpose
bool saved_countdown;

void save(const char *name) {
    std::string path = out + "/" + name + ".bmp";
    if (SDL_SaveBMP(screen, path.c_str()) != 0) {
        fprintf(stderr, "could not write %s\n", path.c_str());
        exit(1);
    }
    printf("%s\n", path.c_str());
}

pilot steering;
int drains_this_frame;

// The pilot's events at each frame's drain; the tip-over's own drains get none.
void steer(loop_state *s) {
    harness_on_drain = [s](int, std::vector<SDL_Event> &batch) {
        if (drains_this_frame++ == 0)
            pilot_frame_events(&steering, s, batch);
    };
}

void frame(loop_state *s) {
    drains_this_frame = 0;
    game_frame(s);
}

int landed_weights(void) {
    int n = 0;
    for (const monster_type &m : monsters)
        n += m.alive == 1 && m.landed;
    return n;
}

int live_particles(void) {
    int n = 0;
    for (const explosion_type &e : explosion)
        n += e.life != 0;
    return n;
}

} // namespace

// The countdown is shown inside the tip-over sequence, where no drain comes between the
// drawing and the flip; its first digit is caught as the display gets it.
static void draw_first_count(void) {
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 0, 0));
    draw_text(-1, screen->h / 2 - img_h(IMG_LETTERS) / 2, " 3 ", 1);
}

static void on_show(SDL_Surface *shown, int n, const SDL_Rect *) {
    if (!tipping || saved_countdown || n != 0 || shown != screen)
        return;
    SDL_Surface *ref = draw_aside(draw_first_count);
    bool same = identical(ref, screen);
    SDL_FreeSurface(ref);
    if (same) {
        save("countdown");
        saved_countdown = true;
    }
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUTPUT_FOLDER [OPTION...]\n", argv[0]);
        return 2;
    }
    out = argv[1];
    argv[1] = argv[0];
    if (parse_options(argc - 1, argv + 1) >= 0)
        return 2;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The default hall of fame: a HOME without a high-score file.
    char home[] = "/tmp/fulcrum-screenshots-XXXXXX";
    if (mkdtemp(home) == NULL) {
        perror("mkdtemp");
        return 1;
    }
    setenv("HOME", home, 1);
    harness_reset();
    if (!setup())
        return 1;
    harness_on_show = on_show;

    draw_title_page();
    save("title");
    draw_instructions_page();
    save("instructions");
    draw_hall_of_fame_page();
    save("hall-of-fame");

    // Play: keep out of the falling weights' way until two have landed and tilt the board, then
    // hunt them; after a few hits, save a frame with the debris of the last one spread out.
    loop_state s;
    start_game(&s);
    harness_dry_limit = 0;
    pilot_start(&steering, 1);
    pilot_set_mode(&steering, PILOT_HUNT, PILOT_FOREVER);
    steer(&s);
    int since_hit = -1, frames = 0;
    bool playing_saved = false;
    while (!playing_saved && frames++ < 20000) {
        int mode = landed_weights() < 2 ? PILOT_DODGE : PILOT_HUNT;
        if (steering.mode != mode)
            pilot_set_mode(&steering, mode, PILOT_FOREVER);
        int before = score;
        frame(&s);
        if (score != before)
            since_hit = 0;
        else if (since_hit >= 0)
            since_hit++;
        // A tilted board, a ball in flight and the debris of a hit still close together.
        if (score >= 4 && since_hit == 3 && landed_weights() >= 2 && s.shot_active &&
            live_particles() >= 10 && player_exploding == 0) {
            save("playing");
            playing_saved = true;
        }
    }
    if (!playing_saved) {
        fprintf(stderr, "the pilot never got its picture\n");
        return 1;
    }

    // Hold the cannon at one end until the board tips onto a detonator.
    pilot_set_mode(&steering, PILOT_TIP, PILOT_FOREVER);
    tipping = true;
    for (frames = 0; !saved_countdown && frames < 20000; frames++)
        frame(&s);
    harness_on_drain = nullptr;
    if (!saved_countdown) {
        fprintf(stderr, "the board never tipped over\n");
        return 1;
    }
    finish();
    std::string rm = std::string("rm -rf '") + home + "'";
    return system(rm.c_str()) == 0 ? 0 : 1;
}
