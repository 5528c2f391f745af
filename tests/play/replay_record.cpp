// The recording tool: plays one game with a simple bot on the harness's fake clock and writes
// the bot's input as tests/play/replay/input.txt. The bot hunts falling weights with the mouse
// and the keys, keeps the board level, lets one weight crush the cannon, and twice drives the
// cannon to an end until the board tips over. Its input is then replayed without the bot to
// check that the file holds everything the game saw.
//
// Usage, from anywhere:   build-xxx/tests/play_replay_record [frames]
// then renew the checkpoints: FF_RECORD=1 build-xxx/tests/play_replay_handheld
#include "replay.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum bot_mode { HUNT, CRUSH, TIP_RIGHT, TIP_LEFT };

static struct {
    bot_mode mode;
    int crush_from, tip_right_from, tip_left_from, end_at;
    int crushes, tips;
    bool just_tipped;
    int last_mouse; // target last sent, centre-relative; 9999 for none
    SDLKey held;    // a move key held down, or SDLK_UNKNOWN
    bool fire_with_space;
    int key_runs; // long moves made with a key rather than the mouse
} bot;

static int clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Where the cannon should stand so that its load works against the landed weights and the
// tilt already gathered.
static int balance_point(void) {
    int landed = 0;
    for (const monster_type &m : monsters)
        if (m.alive && m.landed)
            landed += m.x + images[IMG_BADDIE1]->w / 2 - 160;
    return clamp(-landed / 5 - teeter / 2, -130, 130);
}

static int weight_centre(int i) {
    return monsters[i].x + images[IMG_BADDIE1]->w / 2 - 160;
}

static int launch_row(void) {
    return board_y(cannon_x + 160) - images[IMG_WHEEL1]->h - images[IMG_CANNON]->h / 2;
}

// Still high enough for a ball to meet it above the cannon.
static bool shootable(const monster_type &m) {
    return m.y + images[IMG_BADDIE1]->h < launch_row() - 40;
}

// The falling weight lowest on the screen, or -1; with `in_reach`, only one still worth a shot.
static int lowest_falling(bool in_reach = false) {
    int best = -1;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type &m = monsters[i];
        if (m.alive && m.falling && !m.landed && (!in_reach || shootable(m)) &&
            (best < 0 || m.y > monsters[best].y))
            best = i;
    }
    return best;
}

// A column out of the way of a weight too low to be shot that comes down near the cannon,
// or 9999 when there is none.
static int dodge(void) {
    int reach = images[IMG_CANNON]->w / 2 + images[IMG_WHEEL1]->w + images[IMG_BADDIE1]->w;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type &m = monsters[i];
        int c = weight_centre(i);
        if (m.alive && m.falling && !m.landed && !shootable(m) && abs(c - cannon_x) < reach + 8)
            return clamp(c < cannon_x ? c + reach + 16 : c - reach - 16, -140, 140);
    }
    return 9999;
}

// The hanging weight nearest to a column, or -1.
static int hanging_near(int x) {
    int best = -1;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type &m = monsters[i];
        if (m.alive && !m.falling && !m.landed &&
            (best < 0 || abs(weight_centre(i) - x) < abs(weight_centre(best) - x)))
            best = i;
    }
    return best;
}

static void release_key(std::vector<SDL_Event> &out) {
    if (bot.held != SDLK_UNKNOWN)
        out.push_back(key_up(bot.held));
    bot.held = SDLK_UNKNOWN;
}

static void hold_key(std::vector<SDL_Event> &out, SDLKey key) {
    if (bot.held == key)
        return;
    release_key(out);
    out.push_back(key_down(key));
    bot.held = key;
}

// Steers toward a column: a long way with a key, the rest with the mouse.
static void steer(std::vector<SDL_Event> &out, int frame, int target) {
    int gap = target - cannon_x;
    if (abs(gap) > 110 || (bot.held != SDLK_UNKNOWN && abs(gap) > 40)) {
        if (bot.held == SDLK_UNKNOWN)
            bot.key_runs++;
        hold_key(out, gap > 0 ? SDLK_RIGHT : SDLK_LEFT);
        bot.last_mouse = 9999;
        return;
    }
    release_key(out);
    if (frame >= 3 && abs(target - bot.last_mouse) > 2) {
        out.push_back(mouse_motion(clamp(target + 160, 0, WIDTH - 1), 120 + frame % 60));
        bot.last_mouse = target;
    }
}

static void fire(std::vector<SDL_Event> &out) {
    SDLKey key = bot.fire_with_space ? SDLK_SPACE : SDLK_RETURN;
    bot.fire_with_space = !bot.fire_with_space;
    out.push_back(key_down(key));
    out.push_back(key_up(key));
}

static void decide(const loop_state *s, int frame, int sub, std::vector<SDL_Event> &out) {
    // Inside a tip-over: a lost key press before the flashes, and after them a key that
    // never reaches the game and F4 without Alt, which ends nothing.
    if (sub == 1) {
        bot.just_tipped = true;
        out.push_back(key_down(SDLK_SPACE));
        return;
    }
    if (sub == 2) {
        out.push_back(key_down(SDLK_LEFT));
        out.push_back(key_down(SDLK_F4));
        return;
    }
    if (frame == bot.end_at) {
        out.push_back(key_down(SDLK_ESCAPE));
        return;
    }
    if (bot.just_tipped) {
        // The game forgot the held key and the mouse target; so does the bot.
        bot.just_tipped = false;
        if (bot.mode == TIP_RIGHT || bot.mode == TIP_LEFT) {
            bot.tips++;
            bot.mode = HUNT;
        }
        release_key(out);
        bot.last_mouse = 9999;
    }
    if (player_exploding) {
        if (bot.mode == CRUSH) {
            bot.crushes++;
            bot.mode = HUNT;
        }
        return;
    }
    if (bot.mode == HUNT) {
        if (bot.crushes == 0 && frame >= bot.crush_from && lowest_falling() >= 0)
            bot.mode = CRUSH;
        else if (bot.tips == 0 && frame >= bot.tip_right_from)
            bot.mode = TIP_RIGHT;
        else if (bot.tips == 1 && frame >= bot.tip_left_from)
            bot.mode = TIP_LEFT;
    }
    switch (bot.mode) {
    case TIP_RIGHT:
        // Pressed against the right end with a held key until the board gives way.
        hold_key(out, SDLK_RIGHT);
        break;
    case TIP_LEFT:
        // The mouse far beyond the left limit keeps the cannon pressed there.
        if (bot.last_mouse != -160) {
            release_key(out);
            out.push_back(mouse_motion(0, 200));
            bot.last_mouse = -160;
        }
        break;
    case CRUSH: {
        int w = lowest_falling();
        if (w < 0) {
            bot.mode = HUNT;
            break;
        }
        steer(out, frame, weight_centre(w));
        break;
    }
    case HUNT: {
        int danger = abs(teeter) > 230;
        int w = danger ? -1 : lowest_falling(true);
        int aim, away = dodge();
        if (away != 9999) {
            aim = away;
            w = -1;
        } else if (w >= 0) {
            aim = weight_centre(w);
        } else {
            // Nothing falls: shoot down a hanging weight while the board allows it, so the
            // level does not wait for the last ones to be let go.
            aim = balance_point();
            int h = hanging_near(abs(teeter) < 120 ? cannon_x : aim);
            if (!danger && h >= 0 && (abs(teeter) < 120 || abs(weight_centre(h) - aim) < 30)) {
                aim = weight_centre(h);
                w = h;
            }
        }
        steer(out, frame, aim);
        if (w >= 0 && !s->shot_active && abs(cannon_x - aim) <= 6 && shootable(monsters[w]))
            fire(out);
        break;
    }
    }
}

int main(int argc, char **argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 7200;
    if (frames < 1000) {
        fprintf(stderr, "usage: %s [frames, at least 1000]\n", argv[0]);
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

    bot.mode = HUNT;
    bot.crush_from = frames * 3 / 10;
    bot.tip_right_from = frames / 2;
    bot.tip_left_from = frames * 3 / 4;
    bot.end_at = frames;
    bot.last_mouse = 9999;
    bot.held = SDLK_UNKNOWN;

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
    printf("played %d frames: %d hits, %d level ups to level %d, %d crushes, %d tip-overs, "
           "%d long moves by key\n",
           t.frames, t.hits, t.level_ups, t.highest_level, t.crushes, t.tip_overs, bot.key_runs);

    const char *path = FF_SOURCE_DIR "/tests/play/replay/input.txt";
    std::string events = "Level ups in frames" + level_ups + "; the cannon crushed in frames" +
                         crushes + "; tip-overs in frames" + tip_overs + ".";
    const char *comments[] = {
        "Input of the replay test (tests/play/replay_test.cpp), recorded by play_replay_record.",
        "One line per drain with events: at frame[/sub] event...; the format is in "
        "tests/harness/script.h.",
        events.c_str(),
    };
    if (!replay_write(&script, path, comments, 3)) {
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
