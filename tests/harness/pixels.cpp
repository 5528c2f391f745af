/*
 * Reads, writes and compares surfaces pixel by pixel, whatever their pixel formats. Comparison
 * turns raw values into colours, so two surfaces with different layouts can still be equal; rows
 * in a shared layout are first compared as bytes for speed. identical stops at the first
 * difference, while same_pixels counts them all and saves both pictures for a person to look at.
 */
#include "pixels.h"

#include <string.h>
#include <sys/stat.h>

#include <algorithm>

// Neither checks the range of x and y nor locks the surface; the callers here lock it first.
Uint32 read_pixel(SDL_Surface *s, int x, int y) {
    // Rows are pitch bytes apart, which can be more than the width needs: with a pitch of 640 and
    // 2 bytes a pixel, (3, 2) is at byte 1286.
    const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *(const Uint16 *)p;
    case 3:
        // No integer type is three bytes wide, so the value is put together in the machine's byte
        // order, the order the format's masks expect.
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? p[0] << 16 | p[1] << 8 | p[2]
                                               : p[0] | p[1] << 8 | p[2] << 16;
    default:
        return *(const Uint32 *)p;
    }
}

// The value must already be mapped to the surface's format, and a surface that needs locking must
// be locked by the caller.
void write_pixel(SDL_Surface *s, int x, int y, Uint32 v) {
    Uint8 *p = (Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        *p = (Uint8)v;
        break;
    case 2:
        *(Uint16 *)p = (Uint16)v;
        break;
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
            p[0] = (Uint8)(v >> 16), p[1] = (Uint8)(v >> 8), p[2] = (Uint8)v;
        else
            p[0] = (Uint8)v, p[1] = (Uint8)(v >> 8), p[2] = (Uint8)(v >> 16);
        break;
    default:
        *(Uint32 *)p = v;
    }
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

namespace {

struct rgba {
    Uint8 r, g, b, a;
};

// SDL reports alpha 255 for a format without an alpha mask, so an opaque pixel is equal with or
// without an alpha channel.
rgba colour_at(SDL_Surface *s, int x, int y) {
    rgba c;
    SDL_GetRGBA(read_pixel(s, x, y), s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Palettes are ruled out because equal indexes can stand for different colours.
bool same_layout(const SDL_PixelFormat *a, const SDL_PixelFormat *b) {
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask && a->palette == NULL && b->palette == NULL;
}

// The pixels of two equal-sized surfaces whose colours differ, counted up to `most`, and
// the first of them.
struct difference {
    int count = 0, x = 0, y = 0;
    rgba want = {0, 0, 0, 0}, got = {0, 0, 0, 0};
};

difference differences(SDL_Surface *a, SDL_Surface *b, int most) {
    difference d;
    // Equal bytes in one layout are equal colours: only a row that differs is read closely.
    bool by_rows = same_layout(a->format, b->format);
    // Leaves out the padding at the end of a row, whose bytes mean nothing. Unused bits inside a
    // pixel can still make memcmp differ; the close reading then finds no difference.
    size_t row_bytes = (size_t)a->w * a->format->BytesPerPixel;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    for (int y = 0; y < a->h && d.count < most; y++) {
        if (by_rows && memcmp((Uint8 *)a->pixels + y * a->pitch, (Uint8 *)b->pixels + y * b->pitch,
                              row_bytes) == 0)
            continue;
        for (int x = 0; x < a->w && d.count < most; x++) {
            rgba ca = colour_at(a, x, y), cb = colour_at(b, x, y);
            if (ca.r == cb.r && ca.g == cb.g && ca.b == cb.b && ca.a == cb.a)
                continue;
            // Only the first difference, in row order, is kept in detail; later ones just raise
            // the count.
            if (d.count++ == 0)
                d.x = x, d.y = y, d.want = ca, d.got = cb;
        }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return d;
}

} // namespace

bool identical(SDL_Surface *a, SDL_Surface *b) {
    // The sizes must be compared first, since differences walks both surfaces by the size of a.
    return a->w == b->w && a->h == b->h && differences(a, b, 1).count == 0;
}

::testing::AssertionResult same_pixels(SDL_Surface *expected, SDL_Surface *actual,
                                       const std::string &name) {
    if (expected->w != actual->w || expected->h != actual->h)
        return ::testing::AssertionFailure()
               << name << ": sizes differ, " << expected->w << " x " << expected->h << " expected, "
               << actual->w << " x " << actual->h << " got";
    // The limit is the number of pixels, so the count in the message is complete.
    difference d = differences(expected, actual, expected->w * expected->h);
    if (d.count == 0)
        return ::testing::AssertionSuccess();

    std::string dir = std::string(FF_BINARY_DIR) + "/pixel-failures";
    // The result is not looked at: after an earlier failure the directory already exists.
    mkdir(dir.c_str(), 0777);
    std::string file = name;
    // A slash in the name would point into a subdirectory: "menu/first" becomes "menu-first".
    std::replace(file.begin(), file.end(), '/', '-');
    std::string want_path = dir + "/" + file + "-expected.bmp";
    std::string got_path = dir + "/" + file + "-actual.bmp";
    // SDL writes these as 24-bit files without alpha, so a difference in alpha alone shows in the
    // message but not in the pictures.
    SDL_SaveBMP(expected, want_path.c_str());
    SDL_SaveBMP(actual, got_path.c_str());
    return ::testing::AssertionFailure()
           << name << ": " << d.count << " pixels differ, the first at (" << d.x << ", " << d.y
           << "): expected (" << (int)d.want.r << ", " << (int)d.want.g << ", " << (int)d.want.b
           << ", " << (int)d.want.a << "), got (" << (int)d.got.r << ", " << (int)d.got.g << ", "
           << (int)d.got.b << ", " << (int)d.got.a << "); see " << want_path << " and " << got_path;
}

void blit_at(SDL_Surface *dst, SDL_Surface *pic, int x, int y, const SDL_Rect *src) {
    // A blit ignores the width and height here and writes the clipped rectangle back, hence a
    // local one.
    SDL_Rect at = {(Sint16)x, (Sint16)y, 0, 0};
    // SDL takes a non-const source rectangle, so the caller's is copied; a null src blits the
    // whole picture.
    SDL_Rect from;
    if (src != nullptr)
        from = *src;
    SDL_BlitSurface(pic, src != nullptr ? &from : NULL, dst, &at);
}
