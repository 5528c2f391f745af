// Entering initials after a high score, switched on by --record-scores: the entry page, and the
// new row put into the hall of fame and written at once.
#include "display.h"
#include "fulcrum.h"
#include "platform.h"
#include "sound.h"

#include <stdio.h>
#include <string.h>

// The active cell shows for this many frames, then hides for a short spell, so that the
// letter being chosen can be read nearly all the time and still stands out.
static const int LIT_FRAMES = 26;
static const int DARK_FRAMES = 6;

int entered_row = -1;

int high_score_row(int new_score) {
    // Row by row from the top, so a hand-edited table in no order is still treated predictably;
    // an equal score goes below.
    for (int i = 0; i < NUM_HIGH_SCORES; i++)
        if (high_score_scores[i] < new_score)
            return i;
    return -1;
}

void insert_high_score(int row, const char *initials, int new_score) {
    for (int i = NUM_HIGH_SCORES - 1; i > row; i--) {
        memcpy(high_score_names[i], high_score_names[i - 1], sizeof high_score_names[i]);
        high_score_scores[i] = high_score_scores[i - 1];
    }
    memcpy(high_score_names[row], initials, 3);
    high_score_names[row][3] = '\0';
    high_score_scores[row] = new_score;
}

void draw_initials_page(int new_score, const char *letters, int cell, Uint8 lit) {
    int lh = img_h(IMG_LETTERS);
    char text[12];
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 0, 0, 0));
    draw_text(-1, 8 * lh, "NEW HIGH SCORE", 0);
    snprintf(text, sizeof text, "%d", new_score);
    draw_text(-1, 10 * lh, text, 1);
    draw_text(-1, 14 * lh, "ENTER YOUR INITIALS", 1);
    // The three cells one cell apart, centred as a line of five: the plain letters with the
    // active cell left blank, then the active letter alone in yellow while it is lit.
    char plain[6] = {letters[0], ' ', letters[1], ' ', letters[2], '\0'};
    char active[6] = "     ";
    if (lit)
        active[2 * cell] = letters[cell];
    plain[2 * cell] = ' ';
    draw_text(-1, 17 * lh, plain, 0);
    draw_text(-1, 17 * lh, active, 1);
    draw_text(-1, 20 * lh, initials_keys_line(), 0);
    display_flip(screen);
}

// The state of one entry.
struct entry_state {
    char letters[4];  // the three cells, 'A' to 'Z'
    int cell;         // the active cell, 0 to 2
    Uint8 changed;    // the page must be drawn again, the active cell lit
    Uint8 done;       // the page ends at the end of this frame
    int result;       // 1 asks the program to quit
    SDLKey alt_press; // an Alt fire key went down on this page and nothing else since
};

static void step_letter(entry_state *e, int by) {
    e->letters[e->cell] = (char)('A' + (e->letters[e->cell] - 'A' + 26 + by) % 26);
    e->changed = 1;
    sound_play(SOUND_LETTER);
}

// A confirmed third cell stores the row at once: a handheld is switched off, not quit.
static void confirm_cell(entry_state *e, int row) {
    sound_play(SOUND_CONFIRM);
    if (e->cell < 2) {
        e->cell++;
        e->changed = 1;
        return;
    }
    insert_high_score(row, e->letters, score);
    save_high_scores();
    sync_saved_files();
    entered_row = row;
    e->done = 1;
}

static void drain_entry_events(entry_state *e, int row) {
    SDL_Event event;
    while (display_poll_event(&event)) {
        // Another key while Alt is down makes a chord (Alt+F4), not a confirmation.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym != e->alt_press)
            e->alt_press = SDLK_UNKNOWN;
        int leave = leave_asked(&event);
        if (leave == ASKS_QUIT) {
            e->done = 1;
            e->result = 1;
        } else if (event.type == SDL_KEYDOWN) {
            SDLKey key = event.key.keysym.sym;
            if (e->done) {
                // Once stored or left, only a quit still counts.
            } else if (leave == ASKS_LEAVE) {
                e->done = 1;
            } else if (key == SDLK_UP || is_right_key(key)) {
                step_letter(e, 1);
            } else if (key == SDLK_DOWN || is_left_key(key)) {
                step_letter(e, -1);
            } else if (key == SDLK_LALT || key == SDLK_RALT) {
                if (is_fire_key(key))
                    e->alt_press = key; // confirms when let go
            } else if (key == SDLK_RETURN || is_fire_key(key)) {
                confirm_cell(e, row);
            }
        } else if (event.type == SDL_KEYUP) {
            // Only an Alt that went down on this page counts, not one held from the game.
            if (event.key.keysym.sym == e->alt_press && e->alt_press != SDLK_UNKNOWN) {
                e->alt_press = SDLK_UNKNOWN;
                if (!e->done)
                    confirm_cell(e, row);
            }
        }
    }
}

int enter_initials(void) {
    int row = high_score_row(score);
    if (row < 0)
        return 0;
    showing(SHOWING_INITIALS);
    entry_state e;
    memset(&e, 0, sizeof e);
    memcpy(e.letters, "AAA", 4);
    e.alt_press = SDLK_UNKNOWN;
    sound_stop_tails(); // the game's tails end with it
    sound_play(SOUND_HIGH_SCORE);
    int frames = 0;
    Uint8 lit = 1;
    draw_initials_page(score, e.letters, e.cell, lit);
    for (;;) {
        Uint32 t0 = display_ticks();
        e.changed = 0;
        drain_entry_events(&e, row);
        if (!e.done) {
            // A new letter or cell shows at once and gets a full lit spell.
            if (e.changed) {
                frames = 0;
                lit = 1;
            } else if (++frames == (lit ? LIT_FRAMES : DARK_FRAMES)) {
                frames = 0;
                lit = !lit;
                e.changed = 1;
            }
            if (e.changed)
                draw_initials_page(score, e.letters, e.cell, lit);
        }
        wait_frame(t0);
        if (e.done)
            return e.result;
    }
}
