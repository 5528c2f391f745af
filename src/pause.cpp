// Pausing a game (--pause): P, the Pause key or the window going out of focus (in the browser,
// the tab hidden) hold the game where it is, PAUSED over the playfield and every sound held,
// until the same key or the focus coming back.
#include "display.h"
#include "fulcrum.h"
#include "platform.h"
#include "sound.h"

enum { PLAYING, PAUSED_BY_KEY, PAUSED_BY_FOCUS };
enum { FOCUS_KEPT, FOCUS_LOST, FOCUS_BACK };

static int asked = PLAYING; // what this frame's events asked for

static int is_pause_key(const SDL_Event *e) {
    return e->type == SDL_KEYDOWN &&
           (e->key.keysym.sym == SDLK_p || e->key.keysym.sym == SDLK_PAUSE);
}

static int focus_change(const SDL_Event *e) {
#ifdef __EMSCRIPTEN__
    // The browser's SDL tells a hidden or shown tab as window events.
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN)
        return FOCUS_LOST;
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN)
        return FOCUS_BACK;
#else
    // The keyboard's focus, or the window iconified; not the pointer leaving it.
    if (e->type == SDL_ACTIVEEVENT && (e->active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)))
        return e->active.gain ? FOCUS_BACK : FOCUS_LOST;
#endif
    return FOCUS_KEPT;
}

int pause_event(const SDL_Event *e) {
    if (!pause_wanted)
        return 0;
    if (is_pause_key(e)) {
        asked = asked == PLAYING ? PAUSED_BY_KEY : PLAYING;
        return 1;
    }
    int focus = focus_change(e);
    if (focus == FOCUS_LOST && asked == PLAYING)
        asked = PAUSED_BY_FOCUS;
    else if (focus == FOCUS_BACK && asked == PAUSED_BY_FOCUS)
        asked = PLAYING;
    return focus != FOCUS_KEPT;
}

// The line and the black band behind it, readable over the board and the weights alike.
static SDL_Rect paused_band(void) {
    static const int PAD = 4;
    int w = (img_w(IMG_LETTERS) / FONT_LETTERS) * 6 + 2 * PAD;
    int h = img_h(IMG_LETTERS) + 2 * PAD;
    return make_rect((WIDTH - w) / 2, HEIGHT / 3 - h / 2, w, h);
}

// What the band covers, put back as it was when the game goes on.
static SDL_Surface *covered;

static void show_paused(void) {
    SDL_Rect band = paused_band();
    const SDL_PixelFormat *f = screen->format;
    covered = SDL_CreateRGBSurface(SDL_SWSURFACE, band.w, band.h, f->BitsPerPixel, f->Rmask,
                                   f->Gmask, f->Bmask, f->Amask);
    if (covered != NULL) {
        SDL_Rect from = band;
        SDL_BlitSurface(screen, &from, covered, NULL);
    }
    SDL_Rect fill = band;
    SDL_FillRect(screen, &fill, SDL_MapRGB(f, 0, 0, 0));
    draw_text(-1, band.y + (band.h - img_h(IMG_LETTERS)) / 2, "PAUSED", 1);
    display_update(screen, 1, &band);
}

static void hide_paused(void) {
    SDL_Rect band = paused_band();
    if (covered != NULL) {
        SDL_Rect to = band;
        SDL_BlitSurface(covered, NULL, screen, &to);
        SDL_FreeSurface(covered);
        covered = NULL;
    }
    display_update(screen, 1, &band);
}

// The paused frames read only what ends the pause or the game; a direction let go meanwhile
// is let go in the game too.
static void paused_events(loop_state *s) {
    SDL_Event event;
    while (asked != PLAYING && display_poll_event(&event)) {
        if (pause_event(&event))
            continue;
        if (end_game_if_asked(s, &event))
            asked = PLAYING;
        else if (event.type == SDL_KEYUP)
            release_direction(s, event.key.keysym.sym);
    }
}

void pause_if_asked(loop_state *s) {
    if (s->done) // the frame that asked also ended the game
        asked = PLAYING;
    if (asked == PLAYING)
        return;
    sound_hold(1);
    show_paused();
    while (asked != PLAYING) {
        Uint32 t0 = display_ticks();
        paused_events(s);
        wait_frame(t0);
    }
    hide_paused();
    sound_hold(0);
}
