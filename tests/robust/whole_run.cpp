// One whole run of the program on the harness's clock, for valgrind and the sanitizers: the
// attract cycle through all three pages, a game with hits, a destroyed cannon and a tip-over,
// then the quit event. HOME is a new folder holding a stored hall of fame, which must come
// through the run unchanged.
//
// Exit status 0 when every stage was reached and the file is as it was; 1 otherwise.
#include "harness.h"
#include "pilot.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>

namespace {

enum stage { ATTRACT, HITS, CRASH, RECOVER, TIP, QUIT, STAGES };
const char *const stage_names[STAGES] = {"attract cycle", "hits",     "destroyed cannon",
                                         "recovery",      "tip-over", "quit"};
const int STAGE_DRAINS = 20000; // a stage not done by then has failed

// A stored table in the form the game writes, so that its save gives the same bytes back.
const char STORED[] = "name1=ROB\nhigh1=90210\nname2=UST\nhigh2=8080\nname3=ZZZ\nhigh3=-3\n"
                      "name4=A1B\nhigh4=0\nname5=Q Q\nhigh5=2147483647\n";

int current = ATTRACT;
int stage_start = 0;
int last_updates = -1;
int page_flips = 0;
bool tipped = false;
pilot autopilot;

void next_stage(int drain) {
    printf("whole run: %s done at drain %d\n", stage_names[current], drain);
    current++;
    stage_start = drain;
}

void on_drain(int drain, std::vector<SDL_Event> &batch) {
    // A tip-over drains twice with no screen update since the frame's own drain.
    bool in_tip_over = harness_updates > 0 && harness_updates == last_updates;
    last_updates = harness_updates;
    if (drain - stage_start > STAGE_DRAINS) {
        printf("whole run: no %s within %d drains\n", stage_names[current], STAGE_DRAINS);
        batch.push_back(quit_event());
        return;
    }
    switch (current) {
    case ATTRACT:
        // Title, instructions, hall of fame by the clock; then Right and Left; then a game.
        if (drain == 950)
            batch.push_back(key_down(SDLK_RIGHT));
        if (drain == 960)
            batch.push_back(key_down(SDLK_LEFT));
        if (drain == 970) {
            page_flips = harness_flips;
            batch.push_back(key_down(SDLK_RETURN));
            next_stage(drain);
            pilot_set_mode(&autopilot, PILOT_PLAY, 1 << 30);
        }
        break;
    case HITS:
        pilot_frame_events(&autopilot, nullptr, batch);
        if (score >= 3) {
            next_stage(drain);
            pilot_set_mode(&autopilot, PILOT_CRASH, 1 << 30);
        }
        break;
    case CRASH:
        if (player_exploding > 0) {
            next_stage(drain);
            break;
        }
        pilot_frame_events(&autopilot, nullptr, batch);
        break;
    case RECOVER:
        if (player_exploding == 0) {
            next_stage(drain);
            pilot_set_mode(&autopilot, PILOT_TIP, 1 << 30);
        }
        break;
    case TIP:
        if (in_tip_over) {
            tipped = true;
            break;
        }
        if (tipped) {
            next_stage(drain);
            break;
        }
        pilot_frame_events(&autopilot, nullptr, batch);
        break;
    default:
        batch.push_back(quit_event());
        break;
    }
}

} // namespace

int main(int argc, char **argv) {
    char home[] = "/tmp/fulcrum-whole-run-XXXXXX";
    if (mkdtemp(home) == NULL) {
        perror("mkdtemp");
        return 1;
    }
    setenv("HOME", home, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string rc = std::string(home) + "/.fulcrumfrenzyrc";
    FILE *f = fopen(rc.c_str(), "wb");
    if (f == NULL || fputs(STORED, f) < 0 || fclose(f) != 0) {
        perror(rc.c_str());
        return 1;
    }

    harness_reset();
    pilot_start(&autopilot, 0x5eed);
    harness_on_drain = on_drain;
    int status = game_main(argc, argv);
    harness_on_drain = nullptr;

    bool ok = status == 0 && current == QUIT && harness_forced_quits == 0;
    if (current != QUIT)
        printf("whole run: stopped in stage %s\n", stage_names[current]);
    if (page_flips < 3) {
        printf("whole run: the attract cycle showed %d pages, not 3\n", page_flips);
        ok = false;
    }
    if (read_file(rc) != STORED) {
        printf("whole run: the hall of fame came back as \"%s\"\n", read_file(rc).c_str());
        ok = false;
    }
    unlink(rc.c_str());
    rmdir(home);
    printf("whole run: %s (score %d, level %d, %d drains, %u ms on the clock)\n",
           ok ? "passed" : "FAILED", score, level, harness_drains(), harness_now);
    return ok ? 0 : 1;
}
