#include "pixels.h"

Uint32 read_pixel(SDL_Surface *s, int x, int y) {
    const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *(const Uint16 *)p;
    case 3:
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? p[0] << 16 | p[1] << 8 | p[2]
                                               : p[0] | p[1] << 8 | p[2] << 16;
    default:
        return *(const Uint32 *)p;
    }
}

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
