#include "attract_support.h"

SDL_Surface *drawn_page(int page) {
    static void (*const pages[NUM_PAGES])(void) = {draw_title_page, draw_instructions_page,
                                                   draw_hall_of_fame_page};
    return draw_aside(pages[page]);
}

int page_on_screen(SDL_Surface *const refs[NUM_PAGES]) {
    for (int p = 0; p < NUM_PAGES; p++)
        if (identical(refs[p], screen))
            return p;
    return -1;
}
