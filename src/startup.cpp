// The shared main body, start-up and shutdown.
#include "display.h"
#include "fulcrum.h"
#include "platform.h"
#include "sound.h"

#include <SDL_image.h>
#include <stdio.h>

SDL_Surface *screen = NULL;
SDL_Surface *images[NUM_IMAGES];
Uint8 use_sound;
Uint8 fullscreen;

const char *const image_names[NUM_IMAGES] = {
    "title.png",   "cannon.png",        "bullet.png",  "wheel1.png",  "wheel2.png",
    "wheel3.png",  "baddie1.png",       "panel.png",   "axis.png",    "tnt.png",
    "fuse.png",    "detonator.png",     "plunger.png", "letters.png", "letters-yellow.png",
    "numbers.png", "numbers-yellow.png"};

Uint8 high_scores_loaded;

// A failed start-up ends with status 1, so that a launcher or a script can tell it from a quit.
int game_main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    int started = setup();
    if (started) {
        for (;;) {
            showing(SHOWING_ATTRACT);
            // title() gives TITLE_PLAY or TITLE_QUIT, nothing else.
            if (title() == TITLE_QUIT)
                break;
            showing(SHOWING_GAME);
            if (game() != 0 || (record_scores && enter_initials() != 0))
                break;
        }
    }
    finish();
    return started ? 0 : 1;
}

int setup(void) {
    char path[PATH_BUFFER_SIZE];

    use_sound = 1;
    fullscreen = fullscreen_wanted;
    for (int i = 0; i < NUM_IMAGES; i++)
        images[i] = NULL;

    if (display_init() < 0) {
        fprintf(stderr, "Error: Couldn't initialize video:\n%s\n", SDL_GetError());
        return 0;
    }
    int audio = sound_open(44100, AUDIO_S16LSB, 2, 1024);
    if (audio == SOUND_NO_AUDIO)
        fprintf(stderr, "Warning: Couldn't initialize audio:\n%s\n", SDL_GetError());
    if (audio == SOUND_NO_MIXER)
        fprintf(stderr, "Warning: Could not set up 44100 Hz audio:\n%s\n", SDL_GetError());
    if (audio != SOUND_OPENED)
        use_sound = 0;
    sound_init();

    display_set_caption("Fulcrum Frenzy", "Fulcrum Frenzy");

    if (fullscreen) {
        screen = display_set_mode(WIDTH, HEIGHT, 16, SDL_FULLSCREEN | SDL_ANYFORMAT);
        if (screen == NULL) {
            fprintf(stderr, "Warning: Could not switch to full screen:\n%s\n", SDL_GetError());
            fullscreen = 0;
        }
    }
    if (!fullscreen) {
        screen = display_set_mode(WIDTH, HEIGHT, 16, SDL_ANYFORMAT);
        if (screen == NULL) {
            fprintf(stderr, "Error: Could not open display:\n%s\n", SDL_GetError());
            return 0;
        }
    }

    for (int i = 0; i < NUM_IMAGES; i++) {
        snprintf(path, PATH_PRINT_LIMIT, "data/images/%s", image_names[i]);
        SDL_Surface *loaded = IMG_Load(path);
        if (loaded == NULL) {
            fprintf(stderr, "Error: Couldn't load image %s:\n%s\n", path, SDL_GetError());
            return 0;
        }
        images[i] = display_format(loaded);
        SDL_FreeSurface(loaded);
        if (images[i] == NULL) {
            fprintf(stderr, "Error: Couldn't convert image %s:\n%s\n", path, SDL_GetError());
            return 0;
        }
        // A picture drawn whole is run-length encoded: SDL then skips its clear runs and copies
        // its opaque ones instead of blending every pixel. Every pixel has alpha 0 or 255, so
        // the same pixels are painted. The font strips are cut a cell at a time and stay plain.
        if (i < IMG_LETTERS)
            SDL_SetAlpha(images[i], SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
    }

    load_high_scores();
    high_scores_loaded = 1;
    return 1;
}

void finish(void) {
    if (high_scores_loaded)
        save_high_scores();
    high_scores_loaded = 0;
    for (int i = 0; i < NUM_IMAGES; i++) {
        if (images[i] != NULL) {
            SDL_FreeSurface(images[i]);
            images[i] = NULL;
        }
    }
    sound_shutdown();
    display_shutdown();
}
