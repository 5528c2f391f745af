// Text from the strip fonts: capital letters and digits, one fixed-width cell per byte.
#include "fulcrum.h"

#include <string.h>

void draw_text(int x, int y, const char *str, Uint8 yellow) {
    int gw = img_w(IMG_LETTERS) / FONT_LETTERS;
    if (x == -1) {
        int spare = screen->w - gw * (int)strlen(str);
        // Round down, also for a line wider than the screen: the odd pixel goes to the right.
        x = spare >= 0 ? spare / 2 : -((1 - spare) / 2);
    }
    SDL_Surface *letters = images[yellow ? IMG_LETTERS_YELLOW : IMG_LETTERS];
    SDL_Surface *digits = images[yellow ? IMG_NUMBERS_YELLOW : IMG_NUMBERS];
    for (const unsigned char *p = (const unsigned char *)str; *p; p++, x += gw) {
        SDL_Rect src, dst;
        SDL_Surface *strip;
        if (*p >= 'A' && *p <= 'Z') {
            strip = letters;
            src.x = (Sint16)(gw * (*p - 'A'));
            src.h = (Uint16)img_h(IMG_LETTERS);
        } else if (*p >= '0' && *p <= '9') {
            strip = digits;
            src.x = (Sint16)(gw * (*p - '0'));
            src.h = (Uint16)img_h(IMG_NUMBERS);
        } else {
            continue;
        }
        src.y = 0;
        src.w = (Uint16)gw;
        dst.x = (Sint16)x;
        dst.y = (Sint16)y;
        SDL_BlitSurface(strip, &src, screen, &dst);
    }
}
