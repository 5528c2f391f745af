// Fulcrum Frenzy: the game's shared globals, types and routines.
// Everything lives in globals and fixed arrays for the whole run; nothing is allocated.
#ifndef FULCRUM_H
#define FULCRUM_H

#include <SDL.h>

const int WIDTH = 320;  // display width in pixels
const int HEIGHT = 240; // display height in pixels
// The fulcrum's column: play measures columns from it (cannon, ball, mouse target, loads).
const int CENTRE_X = WIDTH / 2;

enum {
    IMG_TITLE,
    IMG_CANNON,
    IMG_BULLET,
    IMG_WHEEL1,
    IMG_WHEEL2,
    IMG_WHEEL3,
    IMG_BADDIE1,
    IMG_PANEL,
    IMG_AXIS,
    IMG_TNT,
    IMG_FUSE,
    IMG_DETONATOR,
    IMG_PLUNGER,
    IMG_LETTERS,
    IMG_LETTERS_YELLOW,
    IMG_NUMBERS,
    IMG_NUMBERS_YELLOW,
    NUM_IMAGES
};

const int NUM_MONSTERS = 18;
const int MAX_LEVEL = 20;
const int CANNON_DOWN_FRAMES = 128; // how long a crushed cannon stays down, and its debris flies
const int NUM_EXPLOSIONS = 64;
const int MAX_RECTS = 512;
const int NUM_HIGH_SCORES = 5;
const int PATH_BUFFER_SIZE = 4096; // every file path is formatted into a buffer this big

enum { EXPLOSION_MONSTER = 0, EXPLOSION_CANNON = 1 };
const int MONSTER_DEBRIS_LIFE = 32; // frames a shot weight's chips fly
const int DEBRIS_CHIP = 2;          // a chip's side: a square of the weight's picture

// One weight: hanging (alive), falling (alive, falling), landed (alive, landed) or destroyed.
struct monster_type {
    Uint8 alive;
    Uint8 falling;
    int x; // left column; only reset_monsters writes it
    int y; // top row while hanging or falling
    Uint8 landed;
};

// One particle of debris; life 0 marks a free slot.
struct explosion_type {
    int life;
    int kind; // EXPLOSION_MONSTER or EXPLOSION_CANNON
    int x;
    int y;
    int vx;
    int vy; // positive downward
};

// Start-up and shutdown
extern SDL_Surface *screen;             // the display surface; display_shutdown releases it
extern SDL_Surface *images[NUM_IMAGES]; // display-format pictures; null until loaded
extern Uint8 use_sound;                 // audio came up (effects play only with --sound)
extern Uint8 fullscreen;                // full screen: from --fullscreen, off when refused
extern const char *const image_names[NUM_IMAGES];

int game_main(int argc, char **argv); // the main body: 1 after a failed start-up, else 0
int setup(void);
void finish(void);

// Sizes of the pictures, read from the surfaces at every use.
inline int img_w(int i) {
    return images[i]->w;
}
inline int img_h(int i) {
    return images[i]->h;
}

// An SDL_Rect from int coordinates (SDL's fields are 16 bits).
inline SDL_Rect make_rect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = (Sint16)x;
    r.y = (Sint16)y;
    r.w = (Uint16)w;
    r.h = (Uint16)h;
    return r;
}

// Playfield
extern int score;            // points of this game; only ever grows
extern int level;            // 1 to 20
extern int teeter;           // board tilt: positive sinks the right end
extern int cannon_x;         // cannon centre, columns from the screen's centre
extern int player_exploding; // frames left of the cannon's destruction, 0 while intact
extern int wheel_frame;      // wheel animation frame, 0 to 2
extern monster_type monsters[NUM_MONSTERS];
extern explosion_type explosion[NUM_EXPLOSIONS];

int board_y(int x);
int board_y_at(int x, int tilt); // the board's top row at screen column x for a given tilt
int cannon_left(int cx); // the left column of the cannon's body, centred cx columns from the centre
int cannon_limit(void);  // how far cannon_x goes either way: both wheels stay on screen
// A load's turn (columns from the centre times its weight) per unit of tilt.
const int TURN_PER_TILT = 160;
const int CANNON_LOAD = 50; // the cannon's weight on the board
void add_tilt(int pos, int weight);
void reset_monsters(int clear_landed);

// The game loop. Its state lives in one record so that a frame can be run on its own.
struct loop_state {
    int frame_count;      // frames played in this game; the first frame is 1
    Uint8 done;           // the game ends at the end of this frame
    int quit;             // what game() returns: 1 quits the program
    Uint8 fire_requested; // a fire key went down in this frame
    Uint8 left_held;
    Uint8 right_held;
    Uint8 seek_active; // the cannon steers toward the mouse
    int seek_x;        // mouse column relative to the centre
    int cannon_speed;  // columns per frame, -12 to 12
    Uint8 shot_active; // a cannon ball is in flight
    int shot_x;        // ball centre column relative to the centre
    int shot_y;        // ball top row
};

int game(void);
// The playfield as every game begins: level 1, no score, a level board, the cannon intact at
// the centre, every weight hanging and no debris. Draws nothing.
void reset_playfield(void);
void start_game(loop_state *s);
void game_frame(loop_state *s);
// The frame's draw pass over the erased screen, each thing over those before it, its
// rectangles added to the dirty list.
void draw_scene(const loop_state *s);
SDL_Rect shot_rect(const loop_state *s);
// What the game's frames and its paused frames share: a leave or a quit ends the game (1 when
// the event was one), and a released direction is let go.
int end_game_if_asked(loop_state *s, const SDL_Event *event);
void release_direction(loop_state *s, SDLKey key);

// Pausing a game (--pause)
// Takes a game event that pauses or goes on (P, Pause, the focus lost or back): 1 when it
// was one, 0 for every event without the option.
int pause_event(const SDL_Event *event);
// At the end of a frame that asked for it: the game held, PAUSED shown and the sound held,
// until the player goes on (or leaves, or quits, which it sets in the loop's state).
void pause_if_asked(loop_state *s);

// A mouse click that fires (--click-fires): 1 for a left button going down, 0 without it.
int click_fires_shot(const SDL_Event *event);

// Explosion particles
void add_explosion(int x1, int y1, int x2, int y2, int kind);
void explode_cannon(int cx);
void move_explosions(int frame_count);

// Weights and levels
void tilt_tick(void);
void release_tick(void);
void weights_pass(loop_state *s, int *landed_count, int *unlanded_count);
void level_check(int landed_count, int unlanded_count);

// Dirty rectangles
extern SDL_Rect rects[MAX_RECTS];
extern int num_rects;
extern Uint8 bkgd_r, bkgd_g, bkgd_b; // the colour erase paints

void add_rect(SDL_Rect rect);
void erase(SDL_Rect rect);

// Strip-font text; x = -1 centres the line
const int FONT_LETTERS = 26; // cells of a letter strip, A to Z; its width over this is a cell's
void draw_text(int x, int y, const char *str, Uint8 yellow);

// Scene drawing
extern const Uint8 bkgd_colors[10][3];

void set_background(Uint8 r, Uint8 g, Uint8 b);
// The whole screen in the background colour with the fulcrum (fuse, TNT, axis) on it, not shown.
void draw_background(void);
void set_level_background(void); // the colour row of the current level
void draw_board(Uint8 visible);
void draw_monsters(Uint8 visible);
void draw_explosions(Uint8 visible);
void draw_cannon(Uint8 visible);
void draw_plunger_left(Uint8 visible);
void draw_plunger_right(Uint8 visible);
void draw_score(Uint8 visible);

// Attract cycle
extern const char *const praise_words[NUM_HIGH_SCORES];
extern const char *const credit_lines[7]; // the title page's credits

// What an event asks of every page's loop, whatever else the loop reads: Escape leaves (each
// loop says what that means there), the quit event or Alt+F4 quits the program.
enum { ASKS_NOTHING, ASKS_LEAVE, ASKS_QUIT };
int leave_asked(const SDL_Event *event);

// What title() returns: the player asked for a game, or to quit the program.
enum { TITLE_PLAY = 0, TITLE_QUIT = 2 };

int title(void);
// The attract cycle's pages, each shown for ATTRACT_PAGE_FRAMES frames: 0 the title, 1 the
// instructions, 2 the hall of fame; draw_attract_page draws one of them.
const int ATTRACT_PAGES = 3;
const int ATTRACT_PAGE_FRAMES = 300;
void draw_attract_page(int page);
extern int attract_page_shown; // the page title() last drew, as draw_attract_page numbers it
void draw_title_page(void);
void draw_instructions_page(void);
void draw_hall_of_fame_page(void);
// The same page with one row in yellow and the others in white: the row just entered.
void draw_hall_of_fame_page_marking(int row);

// What tip_over() returns: the deciding key or event the player gave during the sequence.
enum { TIP_OVER_PLAY_ON = 0, TIP_OVER_END_GAME = 1, TIP_OVER_QUIT = 2 };

int tip_over(void);
// Once a frame, after the tilt tick: when either end of the board lies below the detonators'
// top row, runs the sequence, ends the game as it asks, and sets the board, the cannon, the
// weights and the cannon's controls up again (score and level carry over). 1 when it did.
int check_tip_over(loop_state *s);

// High scores
extern char high_score_names[NUM_HIGH_SCORES][4];
extern int high_score_scores[NUM_HIGH_SCORES];

void load_high_scores(void);
void save_high_scores(void);
// Set by start-up once the table has been read (and cleared by finish, which saves it), so that
// a failed start-up never overwrites the stored file.
extern Uint8 high_scores_loaded;
int high_score_path(char *path); // formats the file's path; 0 when HOME is unset

// Entering initials after a high score (--record-scores)
int high_score_row(int new_score); // the row a score would take, -1 when it earns none
void insert_high_score(int row, const char *initials, int new_score); // the rows below move down
void draw_initials_page(int new_score, const char *letters, int cell, Uint8 lit);
// After a game ended with Escape: the entry page when `score` earns a row. 1 when the player
// quit the program there.
int enter_initials(void);
// The row stored by the last entry, -1 for none: the next attract cycle opens on the hall of
// fame with it marked, and sets it back to -1.
extern int entered_row;

// Command-line additions, all off unless an option asks for them
const int MAX_SCALE = 8;
const int SCALE_AUTO = -1;      // scale_wanted: the largest that fits the desktop
extern int scale_wanted;        // window scale 1 to MAX_SCALE, or SCALE_AUTO
extern Uint8 fullscreen_wanted; // --fullscreen
extern Uint8 gamepad_wanted;    // --gamepad: a joystick plays as the keys
extern Uint8 record_scores;     // --record-scores: initials are entered after a high score
extern Uint8 hide_cursor;       // --hide-cursor: no mouse pointer over the game
extern Uint8 sound_wanted;      // --sound: the effects are loaded and played
// --buttons NAME: whose buttons the player holds. Any of them makes every face button and Start
// fire, start a game and confirm, and names that device's buttons on the pages.
enum {
    BUTTONS_AS_BUILT, // no --buttons: the build's own keys, exactly as on the handheld
    BUTTONS_KEYBOARD,
    BUTTONS_TOUCH, // the browser's on-screen buttons
    BUTTONS_OPENDINGUX,
    BUTTONS_RETROFW,
    BUTTONS_MIYOO
};
extern int buttons_wanted;
extern Uint8 pause_wanted; // --pause: P, Pause and a lost focus pause a game
extern Uint8 click_fires;  // --click-fires: a mouse button fires in a game

// Reads the options into the globals above: -1 to play, else the status to exit with
// (0 after --help, 2 for a bad option, with a message printed).
int parse_options(int argc, char **argv);

#endif
