// What the device's libraries give, as hashes to compare between builds: every picture blitted
// plain and run-length encoded, whole and in parts (each row offset, clipped at every edge,
// odd and even columns), a picture with translucent pixels, fills of many sizes and places,
// and SDL_MixAudio over samples that clip, at several volumes and alignments. The device
// build's patched SDL (tools/device/patches/) must give the hashes that Debian's own SDL
// gives the desktop build (tools/qemu-count/library-check.sh).
#include "bench.h"

#include <stdio.h>
#include <string.h>

static uint32_t fnv(uint32_t h, const Uint8 *p, int n) {
    for (int i = 0; i < n; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

static uint32_t hash_surface(const SDL_Surface *s) {
    uint32_t h = 2166136261u;
    const Uint8 *row = (const Uint8 *)s->pixels;
    for (int y = 0; y < s->h; y++, row += s->pitch)
        h = fnv(h, row, s->w * s->format->BytesPerPixel);
    return h;
}

static void clear_screen(void) {
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 40, 90, 200));
}

// Blits of SRC onto the screen: whole at places around every edge, and parts.
static void blit_all_ways(FILE *out, const char *name, SDL_Surface *src) {
    clear_screen();
    static const int xs[] = {-7, -1, 0, 1, 2, 3, 157, 158, 319 - 3, 319};
    static const int ys[] = {-5, -1, 0, 1, 100, 239 - 2, 239};
    for (int x : xs)
        for (int y : ys) {
            SDL_Rect d = {(Sint16)(x - (x > 200 ? src->w / 2 : 0)), (Sint16)y, 0, 0};
            SDL_BlitSurface(src, NULL, screen, &d);
        }
    fprintf(out, "%s whole %08x\n", name, hash_surface(screen));
    clear_screen();
    static const int part_w[] = {1, 2, 3, 5, 8};
    int n = 0;
    for (int y0 = 0; y0 < src->h; y0++)
        for (int x0 = 0; x0 < src->w && x0 < 4; x0++)
            for (int w : part_w) {
                SDL_Rect part = {(Sint16)x0, (Sint16)y0, (Uint16)w, (Uint16)(1 + (y0 + w) % 3)};
                SDL_Rect d = {(Sint16)(n % 37 * 8 + x0 % 2), (Sint16)(n / 37 % 28 * 8), 0, 0};
                SDL_BlitSurface(src, &part, screen, &d);
                n++;
            }
    // The rest of each row from a column, and the rest of the picture from a row.
    for (int k = 0; k < src->w && k < 12; k++) {
        SDL_Rect part = {(Sint16)k, (Sint16)(k % src->h), (Uint16)(src->w - k),
                         (Uint16)(src->h - k % src->h)};
        SDL_Rect d = {(Sint16)(k * 3 + 1), (Sint16)(120 + k), 0, 0};
        SDL_BlitSurface(src, &part, screen, &d);
    }
    fprintf(out, "%s parts %08x\n", name, hash_surface(screen));
}

static void check_pictures(FILE *out) {
    for (int i = 0; i < NUM_IMAGES; i++) {
        // A copy keeps the game's picture's RLE flag: set or cleared here for each.
        SDL_Surface *plain = SDL_DisplayFormatAlpha(images[i]);
        SDL_SetAlpha(plain, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        SDL_Surface *rle = SDL_DisplayFormatAlpha(images[i]);
        SDL_SetAlpha(rle, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
        char name[80];
        snprintf(name, sizeof name, "%s plain", image_names[i]);
        blit_all_ways(out, name, plain);
        snprintf(name, sizeof name, "%s rle", image_names[i]);
        blit_all_ways(out, name, rle);
        SDL_FreeSurface(plain);
        SDL_FreeSurface(rle);
    }
    // Translucent pixels, runs of every kind: alpha from 0 to 255 in a pattern.
    SDL_Surface *t = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 23, 32, 0x00ff0000, 0x0000ff00,
                                          0x000000ff, 0xff000000);
    for (int y = 0; y < t->h; y++)
        for (int x = 0; x < t->w; x++) {
            Uint32 a = (Uint32)((x * 7 + y * 13) % 5 == 0    ? 0
                                : (x * 29 + y * 31) % 4 == 0 ? 255
                                                             : (x * 11 + y * 17) % 256);
            Uint32 rgb = (Uint32)(x * 6 % 256) << 16 | (Uint32)(y * 11 % 256) << 8 |
                         (Uint32)((x + y) * 5 % 256);
            ((Uint32 *)((Uint8 *)t->pixels + y * t->pitch))[x] = a << 24 | rgb;
        }
    for (int k = 0; k < 2; k++) {
        SDL_Surface *s = SDL_DisplayFormatAlpha(t);
        SDL_SetAlpha(s, SDL_SRCALPHA | (k == 1 ? SDL_RLEACCEL : 0), SDL_ALPHA_OPAQUE);
        blit_all_ways(out, k ? "translucent rle" : "translucent plain", s);
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(t);
}

static void check_fills(FILE *out) {
    clear_screen();
    Uint32 colours[3] = {SDL_MapRGB(screen->format, 250, 20, 130), 0,
                         SDL_MapRGB(screen->format, 1, 2, 3)};
    int n = 0;
    for (int c = 0; c < 3; c++)
        for (int x = 0; x < 4; x++)
            for (int w = 1; w <= 41; w += (w < 12 ? 1 : 7))
                for (int h = 1; h <= 3; h++) {
                    SDL_Rect r = {(Sint16)(n % 6 * 50 + x), (Sint16)(n / 6 % 60 * 4), (Uint16)w,
                                  (Uint16)h};
                    SDL_FillRect(screen, &r, colours[c]);
                    n++;
                }
    SDL_Rect edge = {-5, 230, 20, 20};
    SDL_FillRect(screen, &edge, colours[0]);
    fprintf(out, "fills %08x\n", hash_surface(screen));
    // Rows that do not start alike: 16-bit pixels three to a row, a 6-byte pitch.
    static Uint16 odd_pixels[3 * 9 + 1];
    SDL_Surface *odd = SDL_CreateRGBSurfaceFrom(odd_pixels + 1, 3, 9, 16, 6, screen->format->Rmask,
                                                screen->format->Gmask, screen->format->Bmask, 0);
    for (int x = 0; x < 3; x++)
        for (int w = 1; x + w <= 3; w++) {
            SDL_Rect r = {(Sint16)x, (Sint16)(x + w), (Uint16)w, 3};
            SDL_FillRect(odd, &r, colours[(x + w) % 3] + (Uint32)w);
        }
    fprintf(out, "fills odd pitch %08x\n", hash_surface(odd));
    SDL_FreeSurface(odd);
}

static void check_mixing(FILE *out) {
    static Uint8 src[4097], dst[4097], start[4097];
    for (int i = 0; i < 4097; i++) {
        src[i] = (Uint8)(i * 37 + (i >> 3) * 91);
        start[i] = (Uint8)(i * 53 + 17);
    }
    for (int i = 0; i < 64; i++) { // samples at the extremes, to clip both ways
        src[i * 60] = 0xff;
        src[i * 60 + 1] = i % 2 ? 0x7f : 0x80;
    }
    static const int volumes[] = {0, 1, 37, 64, 127, 128};
    for (int v : volumes)
        for (int align = 0; align < 2; align++) {
            memcpy(dst, start, sizeof dst);
            SDL_MixAudio(dst + align, src + align, 4096 - 2 * align, v);
            SDL_MixAudio(dst + align, src + 2 + align, 4000, v);
            fprintf(out, "mix volume %d offset %d %08x\n", v, align, fnv(2166136261u, dst, 4097));
        }
}

int library_hashes(const char *path) {
    FILE *out = fopen(path, "w");
    if (out == NULL) {
        perror(path);
        return 1;
    }
    check_pictures(out);
    check_fills(out);
    check_mixing(out);
    fclose(out);
    return 0;
}
