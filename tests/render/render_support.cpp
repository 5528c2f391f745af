#include "render_support.h"

#include <algorithm>
#include <ostream>
#include <sys/stat.h>

SDL_Surface *make_like_screen(void) {
    SDL_PixelFormat *f = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask,
                                f->Gmask, f->Bmask, f->Amask);
}

void copy_surface(SDL_Surface *from, SDL_Surface *to) {
    // Neither surface has an alpha channel or a colour key, so this is a plain copy.
    SDL_BlitSurface(from, NULL, to, NULL);
}

void fill_rgb(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, r, g, b));
}

void fill_rect_rgb(SDL_Surface *s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

void blit_at(SDL_Surface *dst, SDL_Surface *pic, int x, int y, const SDL_Rect *src) {
    SDL_Rect d = rect(x, y, 0, 0);
    SDL_Rect s;
    if (src != nullptr)
        s = *src;
    SDL_BlitSurface(pic, src != nullptr ? &s : NULL, dst, &d);
}

SDL_Color pixel_rgb(SDL_Surface *s, int x, int y) {
    SDL_LockSurface(s);
    Uint32 v = read_pixel(s, x, y);
    SDL_UnlockSurface(s);
    SDL_Color c = {0, 0, 0, 0};
    Uint8 a;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &a);
    return c;
}

SDL_Color screen_rgb(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Color c = {0, 0, 0, 0};
    SDL_GetRGB(SDL_MapRGB(screen->format, r, g, b), screen->format, &c.r, &c.g, &c.b);
    return c;
}

::testing::AssertionResult same_pixels(SDL_Surface *expected, SDL_Surface *actual,
                                       const std::string &name) {
    if (expected->w != actual->w || expected->h != actual->h)
        return ::testing::AssertionFailure() << name << ": sizes differ";
    int differing = 0, first_x = 0, first_y = 0;
    Uint8 er = 0, eg = 0, eb = 0, ar = 0, ag = 0, ab = 0;
    SDL_LockSurface(expected);
    SDL_LockSurface(actual);
    for (int y = 0; y < expected->h; y++) {
        for (int x = 0; x < expected->w; x++) {
            Uint8 r1, g1, b1, a1, r2, g2, b2, a2;
            SDL_GetRGBA(read_pixel(expected, x, y), expected->format, &r1, &g1, &b1, &a1);
            SDL_GetRGBA(read_pixel(actual, x, y), actual->format, &r2, &g2, &b2, &a2);
            if (r1 != r2 || g1 != g2 || b1 != b2 || a1 != a2) {
                if (differing++ == 0) {
                    first_x = x;
                    first_y = y;
                    er = r1, eg = g1, eb = b1, ar = r2, ag = g2, ab = b2;
                }
            }
        }
    }
    SDL_UnlockSurface(actual);
    SDL_UnlockSurface(expected);
    if (differing == 0)
        return ::testing::AssertionSuccess();

    std::string dir = std::string(FF_BINARY_DIR) + "/render-failures";
    mkdir(dir.c_str(), 0777);
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '-');
    std::string exp_path = dir + "/" + file + "-expected.bmp";
    std::string act_path = dir + "/" + file + "-actual.bmp";
    SDL_SaveBMP(expected, exp_path.c_str());
    SDL_SaveBMP(actual, act_path.c_str());
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ, the first at (" << first_x << ", "
           << first_y << "): expected (" << (int)er << ", " << (int)eg << ", " << (int)eb
           << "), got (" << (int)ar << ", " << (int)ag << ", " << (int)ab << "); see " << exp_path
           << " and " << act_path;
}

static SDL_Surface *rgba_surface(int w, int h) {
    Uint32 rm, gm, bm, am;
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
        rm = 0xff000000, gm = 0x00ff0000, bm = 0x0000ff00, am = 0x000000ff;
    else
        rm = 0x000000ff, gm = 0x0000ff00, bm = 0x00ff0000, am = 0xff000000;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, rm, gm, bm, am);
}

static SDL_Surface *to_display(SDL_Surface *s) {
    SDL_Surface *d = SDL_DisplayFormatAlpha(s);
    SDL_FreeSurface(s);
    return d;
}

SDL_Surface *solid_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface *s = rgba_surface(w, h);
    SDL_FillRect(s, NULL, SDL_MapRGBA(s->format, r, g, b, 255));
    return to_display(s);
}

SDL_Surface *pattern_picture(int w, int h) {
    SDL_Surface *s = rgba_surface(w, h);
    // Steps of 8 survive a 5-6-5 screen, so the copy on the screen stays unique too.
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            SDL_Rect p = rect(x, y, 1, 1);
            SDL_FillRect(s, &p,
                         SDL_MapRGBA(s->format, (Uint8)(x % 32 * 8), (Uint8)(x / 32 * 8),
                                     (Uint8)(y * 8), 255));
        }
    }
    return to_display(s);
}

picture_swap::picture_swap(int i, SDL_Surface *replacement) : index(i), saved(images[i]) {
    images[i] = replacement;
}

picture_swap::~picture_swap() {
    SDL_FreeSurface(images[index]);
    images[index] = saved;
}

SDL_Rect rect(int x, int y, int w, int h) {
    return make_rect(x, y, w, h);
}

bool operator==(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::ostream &operator<<(std::ostream &os, const SDL_Rect &r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

std::vector<SDL_Rect> on_screen(int x, int y, int w, int h) {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + w, WIDTH), bottom = std::min(y + h, HEIGHT);
    if (right <= left || bottom <= top)
        return {};
    return {rect(left, top, right - left, bottom - top)};
}

std::vector<SDL_Rect> recorded(void) {
    return std::vector<SDL_Rect>(rects, rects + num_rects);
}

void clear_play_state(void) {
    reset_playfield();
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i].alive = 0;
    num_rects = 0;
}
