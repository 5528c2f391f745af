// The whole handheld program in real time with SDL's disk audio driver, which writes what the
// mixer sends to the device into a file. A driver thread plays a short scripted run (keys and
// the mouse pushed as events) and notes, from the game's globals and its own key presses, when
// each effect must begin. The recording must then be exactly the sum of the effects' own
// waveforms (data/sounds/*.wav), each begun within a buffer or two of its event, and nothing
// else: no other sound, nothing during the attract pages, no clipped sample.
//
//   sound_recording game|tipover|silent WORK_DIR
//
// game: the title page, a game (a shot aimed at a weight and hitting it, the cannon crushed, a
// weight landed), the initials page (a letter stepped, three confirmed), the title page again.
// tipover: a game in which the cannon is held to the right until the board tips over. volley: a
// game of five shots in a row, which take the fire variants in their fixed order. silent: a
// game with a shot, without --sound: the recording is all zeros.
#include "fulcrum.h"
#include "sound.h"

#include "display.h"
#include "events.h"
#include "explain.h"
#include "pilot.h"
#include "platform.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

int handheld_main(int argc, char **argv);

namespace {

const int BUFFER = EXPLAIN_BUFFER;

std::string recording_path;
std::atomic<bool> game_over(false);
int failures;

void fail(const std::string &why) {
    fprintf(stderr, "FAIL: %s\n", why.c_str());
    failures++;
}

// Sample frames the device has been sent so far; a sound asked for now begins at the next
// buffer, which is about here.
long written(void) {
    struct stat st;
    return stat(recording_path.c_str(), &st) == 0 ? (long)st.st_size / 4 : 0;
}

struct expectation {
    int effect;
    long from, to; // the window its first sample must fall in
    std::string why;
};
std::vector<expectation> expected;

// An effect of an event seen now begins within a few buffers; one of a key pushed now waits
// for the game's next frame too, which a busy machine may delay.
void expect_now(int effect, const std::string &why, int buffers = 3) {
    long at = written();
    expected.push_back({effect, at - BUFFER, at + buffers * BUFFER, why});
}

void expect_after_key(int effect, const std::string &why) {
    expect_now(effect, why, 7);
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void press(SDLKey key) {
    SDL_Event e = key_down(key);
    SDL_PushEvent(&e);
    e = key_up(key);
    SDL_PushEvent(&e);
}

// Watches the game's globals for the events that play an effect.
struct watcher {
    int limit; // the row below which an end of the board sets a detonator off
    int last_score = 0, last_landed = 0, last_level = 1;
    bool exploding = false, tipping = false;
    long tip_at_ms = -1;
    int crushes = 0, lands = 0, tips = 0;

    static int landed_count(void) {
        int n = 0;
        for (int i = 0; i < NUM_MONSTERS; i++)
            n += monsters[i].alive && monsters[i].landed;
        return n;
    }
    void poll(void) {
        if (score > last_score)
            expect_now(SOUND_HIT, "a weight shot down");
        last_score = score;
        int landed = landed_count();
        if (landed > last_landed) {
            expect_now(SOUND_LAND, "a weight landed");
            lands++;
        }
        last_landed = landed;
        if (level > last_level && last_level >= 1) // not the first game's start
            expect_now(SOUND_LEVEL, "a new level");
        last_level = level;
        if (player_exploding != 0 && !exploding) {
            expect_now(SOUND_CRUSH, "the cannon crushed");
            crushes++;
        }
        exploding = player_exploding != 0;
        bool past = board_y(0) > limit || board_y(319) > limit;
        if (past && !tipping) {
            expect_now(SOUND_EXPLOSION, "the board tipped over");
            tips++;
            // The countdown's numbers follow four flashes of 200 ms, a second apart; each
            // window is placed by the device's own progress when its time comes.
            for (int k = 0; k < 3; k++) {
                sleep_ms(k == 0 ? 800 : 1000);
                expect_now(SOUND_COUNTDOWN, "countdown " + std::to_string(3 - k));
            }
        }
        tipping = past;
    }
    // Polls for ms milliseconds.
    void run(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end && !game_over) {
            poll();
            sleep_ms(1);
        }
    }
    // Polls until done() holds, for at most ms milliseconds.
    template <class F> bool until(F done, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end && !game_over) {
            poll();
            if (done())
                return true;
            sleep_ms(1);
        }
        return false;
    }
};

pilot steering;

// Plays the pilot in a mode, a frame's events every FRAME_MS, until done() holds, for at most
// ms milliseconds. With `fire`, a fire key the pilot presses is not pushed but ends the run
// with *fire set: the scenario presses fire itself, with the sound it expects.
template <class F> bool fly(watcher &w, int mode, F done, int ms, bool *fire = nullptr) {
    pilot_set_mode(&steering, mode, PILOT_FOREVER);
    auto next = std::chrono::steady_clock::now();
    return w.until(
        [&] {
            if (std::chrono::steady_clock::now() >= next) {
                next += std::chrono::milliseconds(FRAME_MS);
                std::vector<SDL_Event> batch;
                pilot_frame_events(&steering, nullptr, batch);
                for (SDL_Event &e : batch) {
                    if (fire != nullptr && e.type == SDL_KEYDOWN && is_fire_key(e.key.keysym.sym))
                        *fire = true;
                    else
                        SDL_PushEvent(&e);
                }
            }
            return (fire != nullptr && *fire) || done();
        },
        ms);
}

void drive(const std::string &scenario) {
    // The program is up once the device has had a few buffers.
    while ((written() < 4 * BUFFER || images[NUM_IMAGES - 1] == NULL) && !game_over)
        sleep_ms(1);
    watcher w;
    w.limit = HEIGHT - img_h(IMG_DETONATOR);
    w.run(700); // the title page
    press(SDLK_SPACE);
    w.run(300);
    if (scenario == "silent") {
        press(SDLK_SPACE);
        w.run(500);
        press(SDLK_ESCAPE);
        w.run(300);
    } else if (scenario == "game") {
        // Under a falling weight, then a shot at it, until one is shot down.
        bool shot_down = false;
        for (int tries = 0; tries < 5 && !shot_down; tries++) {
            bool under = false;
            if (!fly(
                    w, PILOT_HUNT, [] { return false; }, 3000, &under))
                break;
            expect_after_key(SOUND_FIRE, "the ball fired");
            press(SDLK_SPACE);
            int before = score;
            shot_down = w.until([before] { return score > before; }, 1000);
        }
        if (!shot_down)
            fail("no weight shot down: the hit went unheard");
        w.run(300);
        // Out of the way until a weight lands, then under the next.
        if (!fly(
                w, PILOT_DODGE, [&w] { return w.lands > 0; }, 6000))
            fail("no weight landed");
        if (!fly(
                w, PILOT_CRASH, [&w] { return w.crushes > 0; }, 6000))
            fail("no weight fell on the cannon");
        w.run(300);
        // Escape ends the game while the crush still rings: the initials page cuts it short.
        expect_after_key(SOUND_HIGH_SCORE, "the initials page");
        expect_after_key(STOP_TAILS, "the initials page");
        press(SDLK_ESCAPE);
        w.run(300);
        expect_after_key(SOUND_LETTER, "a letter stepped");
        press(SDLK_UP);
        w.run(250);
        for (int i = 0; i < 3; i++) {
            expect_after_key(SOUND_CONFIRM, "a letter confirmed");
            press(SDLK_RETURN);
            w.run(250);
        }
        w.run(400); // the title page again
    } else if (scenario == "volley") {
        // The cannon keeps away from the falling weights; each ball has left the screen
        // before the next.
        for (int i = 0; i < 5; i++) {
            expect_after_key(SOUND_FIRE, "shot " + std::to_string(i + 1));
            press(SDLK_SPACE);
            fly(
                w, PILOT_DODGE, [] { return false; }, 420);
        }
        w.run(300); // and the quit, from the game: no initials page
    } else if (scenario == "tipover") {
        SDL_Event e = key_down(SDLK_RIGHT);
        SDL_PushEvent(&e);
        if (!w.until([&w] { return w.tips > 0; }, 10000))
            fail("the board never tipped over");
        w.run(300);
        press(SDLK_ESCAPE);
        w.run(300);
    }
    SDL_Event q = quit_event();
    SDL_PushEvent(&q);
}

void check_recording(bool sound) {
    std::vector<short> raw = read_samples(recording_path, 0);
    if (raw.size() < 2 * 44100) {
        fail("the recording holds only " + std::to_string(raw.size() / 2) + " sample frames");
        return;
    }
    std::vector<short> left;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        if (raw[i] != raw[i + 1]) {
            fail("the channels differ at sample " + std::to_string(i / 2));
            return;
        }
        if (raw[i] == 32767 || raw[i] == -32768) {
            fail("a clipped sample at " + std::to_string(i / 2));
            return;
        }
        left.push_back(raw[i]);
    }
    if (!sound) {
        for (size_t i = 0; i < left.size(); i++)
            if (left[i] != 0) {
                fail("sound without --sound at sample " + std::to_string(i));
                return;
            }
        printf("%zu sample frames, all zero\n", left.size());
        return;
    }
    std::vector<std::vector<short>> waves = read_waves();
    for (int e = 0; e < NUM_WAVES; e++)
        if (waves[e].empty())
            fail("cannot read data/sounds/" + wave_name(e) + ".wav");
    std::vector<placed> found;
    std::string why = explain(left, waves, found);
    if (!why.empty()) {
        fail(why);
        return;
    }
    std::vector<bool> used(found.size(), false);
    for (const expectation &x : expected) {
        bool matched = false;
        for (size_t i = 0; i < found.size() && !matched; i++) {
            int channel = found[i].effect == STOP_TAILS ? STOP_TAILS : channel_of(found[i].effect);
            if (!used[i] && channel == x.effect && found[i].start >= x.from &&
                found[i].start <= x.to) {
                used[i] = matched = true;
                printf("%-9s at %6ld ms: %s\n", effect_name(found[i].effect).c_str(),
                       found[i].start * 1000 / 44100, x.why.c_str());
            }
        }
        if (!matched)
            fail(effect_name(x.effect) + " missing for " + x.why + " (samples " +
                 std::to_string(x.from) + " to " + std::to_string(x.to) + ")");
    }
    for (size_t i = 0; i < found.size(); i++)
        if (!used[i])
            fail("an unexpected " + effect_name(found[i].effect) + " at " +
                 std::to_string(found[i].start * 1000 / 44100) + " ms");
    // The shots, from the program's first, take the variants in their order.
    int shot = 0;
    for (const placed &p : found) {
        if (p.effect == STOP_TAILS || channel_of(p.effect) != SOUND_FIRE)
            continue;
        int want = fire_order[shot % 6];
        int wave = want == 0 ? SOUND_FIRE : NUM_SOUNDS + want - 1;
        if (p.effect != wave)
            fail("shot " + std::to_string(shot + 1) + " sounded " + wave_name(p.effect) + ", not " +
                 wave_name(wave));
        shot++;
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: sound_recording game|tipover|silent WORK_DIR\n");
        return 2;
    }
    std::string scenario = argv[1], dir = argv[2];
    bool sound = scenario != "silent";
    recording_path = dir + "/" + scenario + ".raw";
    remove(recording_path.c_str());
    std::string home = dir + "/home-" + scenario;
    mkdir(home.c_str(), 0755);
    std::string copy = "cp tests/attract/fixtures/low-table.rc '" + home + "/.fulcrumfrenzyrc'";
    if (system(copy.c_str()) != 0)
        return 2;
    setenv("HOME", home.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording_path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "23", 1); // a 1024-sample buffer every 23 ms: real time

    std::vector<std::string> args = {"fulcrumfrenzy-handheld", "--record-scores"};
    if (sound)
        args.push_back("--sound");
    std::vector<char *> av;
    for (std::string &a : args)
        av.push_back(&a[0]);
    av.push_back(NULL);

    pilot_start(&steering, 1);
    std::thread driver(drive, scenario);
    int status = handheld_main((int)args.size(), av.data());
    game_over = true;
    driver.join();
    if (status != 0)
        fail("the program's status is " + std::to_string(status));
    check_recording(sound);
    printf("%s: %d failed\n", scenario.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
