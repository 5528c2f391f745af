/* The device build links Debian's static SDL_image, whose JPG, TIF and WEBP loaders would pull
   libjpeg, libtiff, libwebp and their own libraries into the program (4.4 MB instead of about
   1.3). The game only loads PNG pictures, so build.sh takes those three objects out of a copy of
   the archive and puts these in their place: each format answers "not supported", and IMG_Load
   stays the call the game makes. */
#include <SDL.h>

#define NOT_SUPPORTED(FMT, NAME)                                                                   \
    int IMG_Init##FMT(void) {                                                                      \
        SDL_SetError(NAME " images are not supported");                                            \
        return -1;                                                                                 \
    }                                                                                              \
    void IMG_Quit##FMT(void) {}                                                                    \
    int IMG_is##FMT(SDL_RWops *src) {                                                              \
        (void)src;                                                                                 \
        return 0;                                                                                  \
    }                                                                                              \
    SDL_Surface *IMG_Load##FMT##_RW(SDL_RWops *src) {                                              \
        (void)src;                                                                                 \
        SDL_SetError(NAME " images are not supported");                                            \
        return NULL;                                                                               \
    }

NOT_SUPPORTED(JPG, "JPEG")
NOT_SUPPORTED(TIF, "TIFF")
NOT_SUPPORTED(WEBP, "WEBP")
