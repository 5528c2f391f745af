// The handheld build: Dingux-style buttons and a plain entry.
#include "../fulcrum.h"
#include "../platform.h"

const int PATH_PRINT_LIMIT = PATH_BUFFER_SIZE - 1;

// L moves left, R moves right; A, B, X and Start fire.
bool is_left_key(SDLKey key) {
    return key == SDLK_LEFT || key == SDLK_TAB;
}
bool is_right_key(SDLKey key) {
    return key == SDLK_RIGHT || key == SDLK_BACKSPACE;
}
bool is_fire_key(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_LCTRL || key == SDLK_LALT;
}

int main(int argc, char **argv) {
    return game_main(argc, argv);
}
