// The scenarios: each set up through the game's own state and functions and run frame by
// frame on the shared fake display, with the benchmark's hooks (display_bench.cpp) giving the
// events and the frames' ends. The picture sets are copies put into the game's image array.
#include "bench.h"
#include "display.h"
#include "rand_aside.h"

#include <stdlib.h>
#include <string.h>

const char *const scenario_names[NUM_SCENARIOS] = {"attract", "level1", "busiest", "tipover"};
const char *const scenario_titles[NUM_SCENARIOS] = {"attract cycle, idle", "level 1, no input",
                                                    "busiest play, level 20", "tip-over sequence"};
const int default_frames[NUM_SCENARIOS] = {900, 600, 2000, 8};
static const int warm_frames[NUM_SCENARIOS] = {10, 10, 30, 1};
const char *const mode_names[NUM_MODES] = {"dirty", "full", "none"};

play_notes notes;

int first_steady(int scenario) {
    return scenario == SC_ATTRACT ? warm_frames[scenario] : 0;
}

static void note_frame(const loop_state *s, int level_before) {
    if (player_exploding != 0)
        notes.cannon_down_frames++;
    if (level != level_before)
        notes.level_ups++;
    if (s->shot_active)
        notes.shot_frames++;
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        if (explosion[i].life != 0)
            notes.particles++;
}

static void reset_run(void) {
    srand(1);
    fake_now = 0;
    fake_slept = 0;
    fake_drains = 0;
    drain_hook = NULL;
    delay_hook = NULL;
    frames_reset();
    memset(&notes, 0, sizeof notes);
}

// The attract cycle: no input; Escape ends it after the given number of frames.
static int attract_frames;

static void attract_hook(int drain) {
    if (drain == attract_frames)
        queue_event(key_down(SDLK_ESCAPE));
}

// The full repaint of a page: the page the cycle shows, drawn again in every frame that did
// not draw it already.
static void attract_repaint(void) {
    if (frame_now.flips == 0)
        draw_attract_page(attract_page_shown);
}

static void run_attract(int mode, int frames) {
    reset_run();
    attract_frames = frames;
    drain_hook = attract_hook;
    if (mode == MODE_FULL)
        delay_hook = attract_repaint;
    frame_on_delay = 1;
    frame_begin();
    title();
    frames_stop();
    frame_on_delay = 0;
    delay_hook = NULL;
    drain_hook = NULL;
}

// Game scenarios.
static loop_state game_state;
static unsigned lcg_state;

static int lcg(int range) {
    lcg_state = lcg_state * 1103515245u + 12345u;
    return (int)((lcg_state >> 16) % (unsigned)range);
}

static int weight_top; // where the game's reset puts a weight, read after start_game

const int BUSY_TEETER = 200;    // tilted, but far from either detonator
const int BUSY_TOP_LIMIT = 110; // falling weights start over before they reach the cannon
const int TIPPED_TEETER = 3000; // far past a detonator: the frame's check sets the sequence off

static void respawn_particle(explosion_type *e, int life) {
    e->life = life;
    e->kind = EXPLOSION_MONSTER;
    e->x = 10 + lcg(300);
    e->y = 20 + lcg(120);
    e->vx = lcg(9) - 4;
    e->vy = lcg(15) - 10;
}

static void busiest_setup(void) {
    lcg_state = 1;
    level = MAX_LEVEL;
    set_level_background();
    teeter = BUSY_TEETER;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monster_type *m = &monsters[i];
        m->alive = 1;
        if (i < NUM_MONSTERS / 2) { // one row landed, the other falling
            m->falling = 0;
            m->landed = 1;
        } else {
            m->falling = 1;
            m->landed = 0;
            m->y = weight_top + (i - NUM_MONSTERS / 2) * 11;
        }
    }
    for (int i = 0; i < NUM_EXPLOSIONS; i++) // lives spread over 2 to a chip's whole life
        respawn_particle(&explosion[i], 2 + i % (MONSTER_DEBRIS_LIFE - 1));
}

// Keeps the busiest state busy by setting it, not through events: every weight falling or
// landed, every particle slot alive, the fire key's request in every frame (a new ball as soon
// as one ends) and the held direction turned a little before the cannon's limit, as a press of
// the other direction would.
static void busiest_hook(int drain) {
    loop_state *s = &game_state;
    teeter = BUSY_TEETER;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monster_type *m = &monsters[i];
        if (m->alive == 0 || (m->falling && m->y > BUSY_TOP_LIMIT)) {
            m->alive = 1;
            m->falling = 1;
            m->landed = 0;
            m->y = weight_top;
        }
    }
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        if (explosion[i].life <= 1)
            respawn_particle(&explosion[i], MONSTER_DEBRIS_LIFE);
    int lim = cannon_limit();
    if (drain == 0 || (s->left_held && cannon_x <= -lim + 24)) {
        s->left_held = 0;
        s->right_held = 1;
    } else if (s->right_held && cannon_x >= lim - 24) {
        s->right_held = 0;
        s->left_held = 1;
    }
    s->fire_requested = 1;
}

static void run_game(int scenario, int mode, int warm, int frames) {
    reset_run();
    loop_state *s = &game_state;
    start_game(s);
    weight_top = monsters[0].y;
    if (scenario == SC_BUSIEST) {
        busiest_setup();
        drain_hook = busiest_hook;
    }
    draw_mode = mode;
    full_state = s;
    hold_drawing(mode != MODE_DIRTY);
    for (int i = 0; i < warm + frames; i++) {
        if (scenario == SC_TIPOVER)
            teeter = TIPPED_TEETER;
        int level_before = level;
        int teeter_before = teeter;
        if (i >= warm)
            frame_begin();
        game_frame(s);
        frame_end();
        if (i >= warm) {
            note_frame(s, level_before);
            // The sequence sets the board level again as it ends.
            notes.tip_overs += teeter_before != 0 && teeter == 0 && frame_now.flips != 0;
        }
    }
    hold_drawing(0);
    draw_mode = MODE_DIRTY;
    full_state = NULL;
    drain_hook = NULL;
}

void run_scenario(int scenario, int mode, int frames) {
    if (scenario == SC_ATTRACT)
        run_attract(mode, frames);
    else
        run_game(scenario, mode, warm_frames[scenario], frames);
}

void count_busiest_pictures(int frames) {
    picture_counts_reset();
    count_pictures = 1;
    run_scenario(SC_BUSIEST, MODE_DIRTY, frames);
    count_pictures = 0;
}

// The full repaint's own draws take their random numbers from a sequence of their own, so
// that the game's sequence, and with it the play, stays the same as in the dirty-rectangle run.
static rand_aside own(12345);

void repaint_full(void) {
    own.enter();
    num_rects = 0;
    draw_background();
    draw_scene(full_state);
    display_flip(screen);
    num_rects = 0;
    own.leave();
}

// Ways of holding the pictures. SDL 1.2 blits a per-pixel-alpha surface either through its
// alpha blitter, which visits every pixel, or, once the surface is run-length encoded
// (SDL_SetAlpha with SDL_RLEACCEL), by skipping transparent runs and copying opaque ones. The
// game encodes the pictures it draws whole; the pictures have alpha 0 or 255 only, so every
// set paints the same pixels (checked by measure_picture_sets). RLE costs more for a blit of a
// small piece of a picture: the runs before the piece are walked.
const char *const picture_set_names[NUM_PICTURE_SETS] = {"plain", "rle-all", "rle-whole"};
const char *const picture_set_titles[NUM_PICTURE_SETS] = {
    "as the game loads them",
    "every picture run-length encoded",
    "run-length encoded but the font strips and the weight",
};

static SDL_Surface *loaded_images[NUM_IMAGES]; // the game's own, given back before finish()
static SDL_Surface *set_images[NUM_IMAGES];

static int is_font_strip(int i) {
    return i == IMG_LETTERS || i == IMG_LETTERS_YELLOW || i == IMG_NUMBERS ||
           i == IMG_NUMBERS_YELLOW;
}

void free_picture_set(void) {
    if (loaded_images[0] == NULL)
        return;
    for (int i = 0; i < NUM_IMAGES; i++) {
        if (set_images[i])
            SDL_FreeSurface(set_images[i]);
        set_images[i] = NULL;
        images[i] = loaded_images[i];
    }
}

void use_picture_set(int set) {
    if (loaded_images[0] == NULL)
        for (int i = 0; i < NUM_IMAGES; i++)
            loaded_images[i] = images[i];
    free_picture_set();
    if (set == PICS_PLAIN)
        return;
    for (int i = 0; i < NUM_IMAGES; i++) {
        int rle = set == PICS_RLE_ALL || !(is_font_strip(i) || i == IMG_BADDIE1);
        // A copy in the same format, so the game's own surfaces stay as they were.
        set_images[i] = SDL_DisplayFormatAlpha(loaded_images[i]);
        SDL_SetAlpha(set_images[i], SDL_SRCALPHA | (rle ? SDL_RLEACCEL : 0), SDL_ALPHA_OPAQUE);
        images[i] = set_images[i];
    }
}
