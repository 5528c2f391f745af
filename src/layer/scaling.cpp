// The game's screen shown N times as large: every pixel copied into an N x N block, no
// smoothing, so the picture stays as sharp as on the device.
#include "display.h"
#include "fulcrum.h"

#include <string.h>

int scale_to_fit(int w, int h) {
    int n = w / WIDTH < h / HEIGHT ? w / WIDTH : h / HEIGHT;
    if (n < 1)
        return 1;
    return n > MAX_SCALE ? MAX_SCALE : n;
}

int unscale(int v, int n, int offset, int size) {
    v -= offset;
    if (v < 0)
        return 0;
    v /= n;
    return v >= size ? size - 1 : v;
}

// Widens source pixels into one row: the first block may start part-way (phase copies of it
// already lie left of the clip) and the row ends after len pixels.
template <typename T> static void widen_row(const T *src, T *dst, int n, int phase, int len) {
    if (phase == 0 && len % n == 0) {
        // Whole blocks, the usual case: the block's width known to the loop.
        int count = len / n;
        if (n == 2) {
            for (int i = 0; i < count; i++, dst += 2)
                dst[0] = dst[1] = src[i];
        } else if (n == 3) {
            for (int i = 0; i < count; i++, dst += 3)
                dst[0] = dst[1] = dst[2] = src[i];
        } else if (n == 4) {
            for (int i = 0; i < count; i++, dst += 4)
                dst[0] = dst[1] = dst[2] = dst[3] = src[i];
        } else {
            for (int i = 0; i < count; i++)
                for (int k = 0; k < n; k++)
                    *dst++ = src[i];
        }
        return;
    }
    T v = *src++;
    int left = n - phase;
    while (len > 0) {
        if (left == 0) {
            v = *src++;
            left = n;
        }
        int k = left < len ? left : len;
        len -= k;
        left -= k;
        while (k-- > 0)
            *dst++ = v;
    }
}

// The same for three-byte pixels.
static void widen_row_3(const Uint8 *src, Uint8 *dst, int n, int phase, int len) {
    int left = n - phase;
    for (int i = 0; i < len; i++) {
        if (left == 0) {
            src += 3;
            left = n;
        }
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst += 3;
        left--;
    }
}

static int clip(int *lo, int *hi, int min, int max) {
    if (*lo < min)
        *lo = min;
    if (*hi > max)
        *hi = max;
    return *lo < *hi;
}

int scale_rects(SDL_Surface *from, SDL_Surface *to, int n, int ox, int oy, int count,
                const SDL_Rect *rects, SDL_Rect *out) {
    int bpp = from->format->BytesPerPixel;
    int done = 0;
    for (int i = 0; i < count; i++) {
        // The rectangle inside the screen, then its blocks inside the larger surface.
        int sx0 = rects[i].x, sx1 = rects[i].x + rects[i].w;
        int sy0 = rects[i].y, sy1 = rects[i].y + rects[i].h;
        if (!clip(&sx0, &sx1, 0, from->w) || !clip(&sy0, &sy1, 0, from->h))
            continue;
        int dx0 = ox + sx0 * n, dx1 = ox + sx1 * n;
        int dy0 = oy + sy0 * n, dy1 = oy + sy1 * n;
        if (!clip(&dx0, &dx1, 0, to->w) || !clip(&dy0, &dy1, 0, to->h))
            continue;
        int len = dx1 - dx0;
        int first_x = (dx0 - ox) / n, phase = (dx0 - ox) % n;
        int row_bytes = len * bpp;
        Uint8 *row = NULL; // the first row of the current block, to copy into the others
        for (int y = dy0; y < dy1; y++) {
            Uint8 *dst = (Uint8 *)to->pixels + y * to->pitch + dx0 * bpp;
            if (row != NULL && (y - oy) % n != 0) {
                memcpy(dst, row, row_bytes);
                continue;
            }
            const Uint8 *src =
                (const Uint8 *)from->pixels + ((y - oy) / n) * from->pitch + first_x * bpp;
            switch (bpp) {
            case 1:
                widen_row<Uint8>(src, dst, n, phase, len);
                break;
            case 2:
                widen_row<Uint16>((const Uint16 *)src, (Uint16 *)dst, n, phase, len);
                break;
            case 3:
                widen_row_3(src, dst, n, phase, len);
                break;
            default:
                widen_row<Uint32>((const Uint32 *)src, (Uint32 *)dst, n, phase, len);
                break;
            }
            row = dst;
        }
        out[done++] = make_rect(dx0, dy0, len, dy1 - dy0);
    }
    return done;
}
