// The attract cycle: title, instructions and hall of fame, 300 frames each.
#include "display.h"
#include "fulcrum.h"
#include "platform.h"
#include "sound.h"

#include <stdio.h>

// The loop in title() paints a page only when it changes; in between, a frame just drains events,
// counts and waits. Each page function fills the whole screen, draws its lines and flips, so no
// page depends on what the one before left behind. Page and frame counter are locals, so every
// call starts afresh on the title page, and the result tells the caller whether to play or quit.
const char *const praise_words[NUM_HIGH_SCORES] = {"INCREDIBLE", "FABULOUS", "GREAT", "SUPER",
                                                   "GOOD"};

// Capitals, digits and spaces only, at most 40 cells each: the font has nothing else.
const char *const credit_lines[7] = {
    "A SEESAW BALANCING ARCADE GAME",
    "FOR HANDHELD LINUX DEVICES",
    "CODE WRITTEN BY",
    "THE FULCRUM FRENZY TEAM",
    "PICTURES DRAWN BY THE SAME TEAM",
    "COPYRIGHT 2026",
    "FREE SOFTWARE UNDER THE MIT LICENSE",
};

static void fill_screen(Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, r, g, b));
}

// The start line's row, in half letter heights up from the bottom of the screen.
static const int START_LINE_ROW_TWICE = 25;

static int letter_height(void) {
    return img_h(IMG_LETTERS);
}
// The same division as in draw_text, so columns counted in this width line up with its cells.
static int letter_width(void) {
    return img_w(IMG_LETTERS) / FONT_LETTERS;
}

void draw_title_page(void) {
    static const int rows[7] = {16, 14, 11, 9, 7, 5, 2};
    int lh = letter_height();
    fill_screen(255, 255, 255);
    SDL_Rect r;
    r.x = (Sint16)((screen->w - img_w(IMG_TITLE)) / 2);
    r.y = 0;
    SDL_BlitSurface(images[IMG_TITLE], NULL, screen, &r);
    for (int i = 0; i < 7; i++)
        draw_text(-1, screen->h - rows[i] * lh, credit_lines[i], 0);
    // In the gap under the game's description, half a letter from the lines either side.
    const char *start = start_line();
    if (start != NULL)
        draw_text(-1, screen->h - START_LINE_ROW_TWICE * lh / 2, start, 1);
    display_flip(screen);
}

void draw_instructions_page(void) {
    static const struct {
        const char *text;
        int row;
        Uint8 yellow;
    } lines[] = {
        {"FULCRUM FRENZY", 4, 0},
        {"INSTRUCTIONS", 5, 0},
        {"BALANCE THE TEETER TOTTER", 8, 1},
        {"BY MOVING THE CANNON", 10, 1},
        {"OR BY CATCHING THE WEIGHTS", 12, 1},
        {"BONUS FOR WEIGHTS CAUGHT", 16, 1},
        {"WEIGHTS DESTROY CANNON", 20, 1},
        {"CANNON BALLS", 24, 1},
        {"DESTROY WEIGHTS", 26, 1},
    };
    int lh = letter_height();
    fill_screen(0, 0, 0);
    for (int i = 0; i < (int)(sizeof lines / sizeof lines[0]); i++)
        draw_text(-1, lines[i].row * lh, lines[i].text, lines[i].yellow);
    display_flip(screen);
}

// The rows in yellow; with a row marked, that one alone, the others in white.
static void draw_hall_of_fame(int marked) {
    static const char *const footer[4] = {"JOIN THE FULCRUM FRENZY", "HALL OF FAME",
                                          "BY ENTERING YOUR INITIALS", "FOR A HIGH SCORE"};
    int lh = letter_height(), lw = letter_width();
    fill_screen(0, 0, 0);
    draw_text(-1, lh, "FULCRUM FRENZY", 0);
    draw_text(-1, 2 * lh, "HALL OF FAME", 0);
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        // One and a half letter heights apart, the fraction dropped for each row.
        int y = 4 * lh + (150 * lh * i) / 100;
        char text[10];
        snprintf(text, sizeof text, "%5d", high_score_scores[i]);
        Uint8 yellow = marked < 0 || i == marked;
        draw_text(4 * lw, y, high_score_names[i], yellow);
        draw_text(8 * lw, y, text, yellow);
        draw_text(14 * lw, y, praise_words[i], yellow);
    }
    for (int i = 0; i < 4; i++)
        draw_text(-1, (16 + 2 * i) * lh, footer[i], 1);
    display_flip(screen);
}

void draw_hall_of_fame_page(void) {
    draw_hall_of_fame(-1);
}

void draw_hall_of_fame_page_marking(int row) {
    draw_hall_of_fame(row);
}

int attract_page_shown;

void draw_attract_page(int page) {
    if (page == 0)
        draw_title_page();
    else if (page == 1)
        draw_instructions_page();
    else
        draw_hall_of_fame_page();
}

// Return and Space start a game; with --buttons every face button and Start do.
static bool is_start_key(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_SPACE ||
           (buttons_in_use() != BUTTONS_AS_BUILT && is_fire_key(key));
}

int title(void) {
    int page = 0, frames = 0, result = TITLE_PLAY;
    Uint8 done = 0;
    // A left Alt that went down on these pages and nothing else since: it starts a game as it is
    // let go, so that Alt+F4 quits instead.
    SDLKey alt_press = SDLK_UNKNOWN;
    sound_stop_tails(); // the attract pages are silent, even of the last page's tails
    if (entered_row >= 0) {
        // The row just entered, before the cycle goes on from the hall of fame as always.
        page = 2;
        attract_page_shown = page;
        draw_hall_of_fame_page_marking(entered_row);
        entered_row = -1;
    } else {
        attract_page_shown = page;
        draw_title_page();
    }
    for (;;) {
        Uint32 t0 = display_ticks();
        SDL_Event event;
        // The queue is always emptied; the last deciding event of the frame wins.
        while (display_poll_event(&event)) {
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym != alt_press)
                alt_press = SDLK_UNKNOWN;
            if (leave_asked(&event) != ASKS_NOTHING) {
                // Leaving the attract pages is leaving the program.
                done = 1;
                result = TITLE_QUIT;
            } else if (event.type == SDL_MOUSEBUTTONDOWN) {
                done = 1;
                result = TITLE_PLAY;
            } else if (event.type == SDL_KEYDOWN) {
                SDLKey key = event.key.keysym.sym;
                if (key == SDLK_LALT && is_start_key(key)) {
                    alt_press = key;
                } else if (is_start_key(key)) {
                    done = 1;
                    result = TITLE_PLAY;
                } else if (key == SDLK_RIGHT) {
                    frames = ATTRACT_PAGE_FRAMES - 1;
                } else if (key == SDLK_LEFT) {
                    // One more step on top of the timer's: one page back.
                    page++;
                    frames = ATTRACT_PAGE_FRAMES - 1;
                }
            } else if (event.type == SDL_KEYUP && alt_press != SDLK_UNKNOWN &&
                       event.key.keysym.sym == alt_press) {
                alt_press = SDLK_UNKNOWN;
                done = 1;
                result = TITLE_PLAY;
            }
        }
        if (++frames == ATTRACT_PAGE_FRAMES) {
            page = (page + 1) % ATTRACT_PAGES;
            frames = 0;
            attract_page_shown = page;
            draw_attract_page(page);
        }
        wait_frame(t0);
        if (done)
            return result;
    }
}
