/*
 * Plays a game from a text script of events and boils its state and screen down to hashes that can
 * be compared between runs. read_script sorts the events into batches by frame and by drain within
 * the frame, and run_replay hands each batch to the game through the harness's drain hook. A
 * decide function can add events during play; they are stored in the same script, so write_script
 * can save the game for a later replay. The hook works on file-level pointers, so only one replay
 * can run at a time.
 */
#include "replay.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdio.h>
#include <stdlib.h>

static const struct {
    const char *name;
    SDLKey key;
} key_names[] = {
    {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},   {"return", SDLK_RETURN},
    {"space", SDLK_SPACE}, {"escape", SDLK_ESCAPE}, {"f4", SDLK_F4},
};

// Takes a word of the form kind or kind:argument, such as down:f4+alt or move:10,20. On false, *e
// has not been written.
static bool parse_event(const std::string &word, SDL_Event *e) {
    size_t colon = word.find(':');
    std::string kind = word.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (kind == "quit" && arg.empty()) {
        *e = quit_event();
        return true;
    }
    if (kind == "down" || kind == "up") {
        int mod = KMOD_NONE;
        size_t plus = arg.find('+');
        if (plus != std::string::npos) {
            if (arg.substr(plus + 1) != "alt")
                return false;
            mod = KMOD_LALT;
            arg = arg.substr(0, plus);
        }
        for (const auto &k : key_names) {
            if (arg == k.name) {
                *e = kind == "down" ? key_down(k.key, mod) : key_up(k.key, mod);
                return true;
            }
        }
        return false;
    }
    if (kind == "move") {
        int x, y;
        char extra;
        // The extra %c catches trailing text: 3,4 converts two values and passes, 3,4x converts
        // three and is refused.
        if (sscanf(arg.c_str(), "%d,%d%c", &x, &y, &extra) != 2)
            return false;
        *e = mouse_motion(x, y);
        return true;
    }
    if (kind == "press" || kind == "release") {
        // atoi gives 0 for an empty or non-numeric argument, which the range check refuses.
        int b = atoi(arg.c_str());
        if (b < 1 || b > 5)
            return false;
        *e = kind == "press" ? mouse_button_down(b) : mouse_button_up(b);
        return true;
    }
    return false;
}

// Writes the words parse_event reads. Either Alt key becomes +alt and is read back as the left
// one; other modifiers are dropped. A key outside key_names or another event type gives "?", which
// read_script rejects.
std::string event_text(const SDL_Event &e) {
    switch (e.type) {
    case SDL_QUIT:
        return "quit";
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        for (const auto &k : key_names) {
            if (k.key == e.key.keysym.sym) {
                std::string t = (e.type == SDL_KEYDOWN ? "down:" : "up:") + std::string(k.name);
                if (e.key.keysym.mod & KMOD_ALT)
                    t += "+alt";
                return t;
            }
        }
        break;
    case SDL_MOUSEMOTION:
        return "move:" + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
        return "press:" + std::to_string(e.button.button);
    case SDL_MOUSEBUTTONUP:
        return "release:" + std::to_string(e.button.button);
    }
    return "?";
}

// Stops at the first bad line with its place in *error; the script then keeps what the earlier
// lines put in it.
bool read_script(const std::string &path, replay_script *script, std::string *error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (first == "seed") {
            if (!(words >> script->seed)) {
                *error = where + "seed needs a number";
                return false;
            }
            continue;
        }
        int frame = 0, sub = 0;
        char slash, extra;
        // 12 converts one value and leaves sub at 0, the frame's first drain; 12/1 converts three.
        // 12/ gives two and 12/1x four, so both are refused, and a word without a number leaves
        // frame at 0.
        int n = sscanf(first.c_str(), "%d%c%d%c", &frame, &slash, &sub, &extra);
        if (frame < 1 || !(n == 1 || (n == 3 && slash == '/' && sub >= 1 && sub <= 2))) {
            *error = where + "a line starts with a frame number, or frame/1 or frame/2";
            return false;
        }
        // A second line for the same drain adds to its batch, after the events already there.
        std::vector<SDL_Event> &batch = script->drains[drain_key(frame, sub)];
        for (std::string w; words >> w;) {
            SDL_Event e;
            if (!parse_event(w, &e)) {
                *error = where + "unknown event " + w;
                return false;
            }
            batch.push_back(e);
        }
    }
    return true;
}

bool write_script(const std::string &path, const replay_script &script,
                  const std::vector<std::string> &comments) {
    std::ofstream out(path);
    for (const auto &c : comments)
        out << "# " << c << "\n";
    out << "seed " << script.seed << "\n";
    for (const auto &d : script.drains) {
        // A drain without events plays the same whether it is listed or not.
        if (d.second.empty())
            continue;
        out << d.first.first;
        if (d.first.second)
            out << "/" << d.first.second;
        for (const auto &e : d.second)
            out << " " << event_text(e);
        out << "\n";
    }
    return (bool)out;
}

// FNV-1a over the values, one int at a time, so padding never enters.
struct hasher {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void *p, size_t n) {
        for (size_t i = 0; i < n; i++) {
            h ^= ((const Uint8 *)p)[i];
            h *= 1099511628211ull;
        }
    }
    // Every value goes in as eight bytes in the machine's own byte order, whatever its type was.
    void value(int64_t v) { bytes(&v, sizeof v); }
};

// The order of the values is part of the hash: adding, dropping or moving one changes the result
// for every state.
uint64_t play_state_hash(const loop_state *s) {
    hasher h;
    for (int v : {score, level, teeter, cannon_x, player_exploding, wheel_frame})
        h.value(v);
    for (const monster_type &m : monsters) {
        // The casts give the braced list a single element type, without which it would not
        // compile.
        for (int v : {(int)m.alive, (int)m.falling, m.x, m.y, (int)m.landed})
            h.value(v);
    }
    // A free slot keeps the fields of its last particle, which no longer matter.
    for (const explosion_type &e : explosion) {
        h.value(e.life);
        if (e.life != 0) {
            for (int v : {e.kind, e.x, e.y, e.vx, e.vy})
                h.value(v);
        }
    }
    for (int v : {s->frame_count, (int)s->done, s->quit, (int)s->fire_requested, (int)s->left_held,
                  (int)s->right_held, (int)s->seek_active, s->seek_x, s->cannon_speed,
                  (int)s->shot_active, s->shot_x, s->shot_y})
        h.value(v);
    for (int v : {(int)bkgd_r, (int)bkgd_g, (int)bkgd_b})
        h.value(v);
    return h.h;
}

uint64_t screen_hash(void) {
    hasher h;
    if (SDL_MUSTLOCK(screen))
        SDL_LockSurface(screen);
    // Row by row, so the padding between the row's end and the pitch stays out.
    for (int y = 0; y < screen->h; y++)
        h.bytes((const Uint8 *)screen->pixels + y * screen->pitch,
                screen->w * screen->format->BytesPerPixel);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    return h.h;
}

// The picture files as they lie on disk; the loaded surfaces are no good for this, since
// run-length encoding rewrites the colour of their transparent pixels.
uint64_t pictures_hash(void) {
    hasher h;
    for (const char *name : image_names) {
        std::ifstream in(std::string("data/images/") + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The length goes in first so that the borders between files count: ab then c hashes
        // differently from a then bc.
        h.value((int64_t)bytes.size());
        h.bytes(bytes.data(), bytes.size());
    }
    return h.h;
}

std::string checkpoint_line(const loop_state *s) {
    // The longest line takes 81 characters: three ints of up to 11, two hashes of 16 and 16 of
    // text and spaces.
    char line[128];
    snprintf(line, sizeof line, "%d %016llx %016llx score=%d level=%d", s->frame_count,
             (unsigned long long)play_state_hash(s), (unsigned long long)screen_hash(), score,
             level);
    return line;
}

// What the drain hook reads while run_replay is active. current_state points at a local of that
// call.
static replay_script *current;
static loop_state *current_state;
static decide_fn current_decide;
static int drain_frame, drain_sub;

// Plays until the game is done or max_frames have run. The script is changed when decide returns
// events; on_frame and decide may both be null.
replay_tally run_replay(replay_script *script, int max_frames,
                        void (*on_frame)(const loop_state *s, void *ctx), void *ctx,
                        decide_fn decide) {
    harness_reset();
    harness_dry_limit = 0; // the script is fed through the hook, not the harness's queue
    loop_state s;
    current = script;
    current_state = &s;
    current_decide = decide;
    // No frame has this number, so the first drain starts at sub 0.
    drain_frame = -1;
    harness_on_drain = [](int, std::vector<SDL_Event> &batch) {
        int frame = current_state->frame_count;
        // Drains in one frame count up from 0: a tip-over in frame 20 asks for 20, 20/1 and 20/2.
        drain_sub = frame == drain_frame ? drain_sub + 1 : 0;
        drain_frame = frame;
        drain_key key(frame, drain_sub);
        // Asked before the lookup below, so its events are recorded and delivered in this same
        // drain, after any the script already had.
        if (current_decide) {
            std::vector<SDL_Event> own = current_decide(current_state, frame, drain_sub);
            if (!own.empty()) {
                std::vector<SDL_Event> &recorded = current->drains[key];
                recorded.insert(recorded.end(), own.begin(), own.end());
            }
        }
        // find adds no entry for a drain without events, as indexing would.
        auto found = current->drains.find(key);
        if (found != current->drains.end())
            batch = found->second;
    };

    // The seed has to be set before start_game, so that the setup's draws from rand() repeat as
    // well.
    srand(script->seed);
    start_game(&s);
    replay_tally t;
    while (!s.done && t.frames < max_frames) {
        // The tally comes from comparing the globals on either side of the frame, so two scores in
        // one frame make one hit.
        int before_score = score, before_level = level, before_exploding = player_exploding;
        int drains = harness_drains();
        game_frame(&s);
        t.frames++;
        if (score > before_score)
            t.hits++;
        if (level > before_level)
            t.level_ups++;
        if (before_exploding == 0 && player_exploding != 0)
            t.crushes++;
        // The frame's own drain and the tip-over's two make three.
        if (harness_drains() - drains == 3)
            t.tip_overs++;
        if (level > t.highest_level)
            t.highest_level = level;
        if (on_frame)
            on_frame(&s, ctx);
    }
    // The hook must go before the return, since it would follow pointers to a loop_state that no
    // longer exists.
    harness_on_drain = nullptr;
    current = nullptr;
    current_state = nullptr;
    return t;
}
