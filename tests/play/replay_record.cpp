// The recording tool: plays one game with the pilot (tests/harness/pilot.h) on the harness's
// fake clock and writes its input as tests/play/replay/input.txt. The pilot chooses its own
// stretches (shooting weights with the mouse or the keys while keeping the board level,
// tipping the board over, letting a weight crush the cannon, hammering the keys), pressing only
// the keys both builds read alike, so that one script serves both. Its input is then replayed
// without it to check that the file holds everything the game saw.
//
// Usage, from anywhere:   build-xxx/tests/play_replay_record [frames [seed]]
// then renew the checkpoints: FF_RECORD=1 build-xxx/tests/play_replay_handheld
#include "pilot.h"
#include "replay.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static pilot bot;
static int end_at;

static void decide(const loop_state *s, int frame, int sub, std::vector<SDL_Event> &out) {
    // Inside a tip-over: a lost key press before the flashes, and after them a key that
    // never reaches the game and F4 without Alt, which ends nothing.
    if (sub == 1) {
        out.push_back(key_down(SDLK_SPACE));
        return;
    }
    if (sub == 2) {
        out.push_back(key_down(SDLK_LEFT));
        out.push_back(key_down(SDLK_F4));
        return;
    }
    if (frame == end_at) {
        out.push_back(key_down(SDLK_ESCAPE));
        return;
    }
    pilot_frame_events(&bot, s, out);
}

int main(int argc, char **argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 7200;
    unsigned long long seed = argc > 2 ? strtoull(argv[2], NULL, 0) : 1;
    if (frames < 1000 || argc > 3) {
        fprintf(stderr, "usage: %s [frames, at least 1000 [the pilot's seed]]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char home[] = "/tmp/fulcrum-record-home-XXXXXX";
    if (mkdtemp(home) == NULL || chdir(FF_SOURCE_DIR) != 0) {
        perror("play_replay_record");
        return 1;
    }
    setenv("HOME", home, 1);
    harness_start();

    pilot_start(&bot, seed);
    bot.shared_keys = true;
    end_at = frames;

    static replay_script script;
    replay_clear(&script);
    std::vector<std::string> played, replayed;
    auto keep = [](const loop_state *s, void *ctx) {
        ((std::vector<std::string> *)ctx)->push_back(checkpoint_line(s));
    };
    // The frames of the events worth knowing about, for the script's header.
    static std::string level_ups, crushes, tip_overs;
    static int last_level, last_exploding, last_drains;
    last_level = 1;
    auto watch = [](const loop_state *s, void *ctx) {
        std::string f = " " + std::to_string(s->frame_count);
        if (level > last_level)
            level_ups += f;
        if (player_exploding && !last_exploding)
            crushes += f;
        if (harness_drains() - last_drains == 3)
            tip_overs += f;
        last_level = level;
        last_exploding = player_exploding;
        last_drains = harness_drains();
        ((std::vector<std::string> *)ctx)->push_back(checkpoint_line(s));
    };
    replay_tally t = run_replay(&script, frames, watch, &played, decide);
    printf("played %d frames: %d hits, %d level ups to level %d, %d crushes, %d tip-overs; "
           "pilot modes play %d, tip %d, crash %d, noise %d\n",
           t.frames, t.hits, t.level_ups, t.highest_level, t.crushes, t.tip_overs,
           bot.mode_counts[PILOT_PLAY], bot.mode_counts[PILOT_TIP], bot.mode_counts[PILOT_CRASH],
           bot.mode_counts[PILOT_NOISE]);

    const char *path = FF_SOURCE_DIR "/tests/play/replay/input.txt";
    std::string events = "Level ups in frames" + level_ups + "; the cannon crushed in frames" +
                         crushes + "; tip-overs in frames" + tip_overs + ".";
    std::string played_by = "Played by the pilot: play_replay_record " + std::to_string(frames) +
                            " " + std::to_string(seed) + ".";
    const char *comments[] = {
        "Input of the replay test (tests/play/replay_test.cpp), recorded by play_replay_record.",
        "One line per drain with events: at frame[/sub] event...; the format is in "
        "tests/harness/script.h.",
        played_by.c_str(),
        events.c_str(),
    };
    if (!replay_write(&script, path, comments, 4)) {
        fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }

    static replay_script again;
    char error[512];
    if (!replay_read(&again, path, error, sizeof error)) {
        fprintf(stderr, "%s\n", error);
        return 1;
    }
    run_replay(&again, frames + 1000, keep, &replayed);
    if (replayed != played) {
        size_t i = 0;
        while (i < played.size() && i < replayed.size() && played[i] == replayed[i])
            i++;
        fprintf(stderr, "the written script does not replay the game that was played: %s\n",
                i < played.size() ? played[i].c_str() : "(ends early)");
        return 1;
    }
    printf("wrote %s; renew the checkpoints with FF_RECORD=1\n", path);
    return 0;
}
