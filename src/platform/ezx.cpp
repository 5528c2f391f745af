// The phone build: the game runs inside the platform's application object (main_ezx.cpp calls
// the entry).
#include "../fulcrum.h"
#include "../platform.h"

#include <ZApplication.h>
#include <unistd.h>

const int PATH_PRINT_LIMIT = PATH_BUFFER_SIZE;

// A written file is in the phone's memory already.
void sync_saved_files(void) {}

int sync_file(int fd) {
    return fsync(fd);
}

// The phone has keys of its own, none of the handhelds' buttons: it takes --buttons and keeps
// its keys, its pages and their lines as they are.
int buttons_in_use(void) {
    return BUTTONS_AS_BUILT;
}

// The phone's side keys send '+' and '-'.
bool is_left_key(SDLKey key) {
    return key == SDLK_LEFT || key == SDLK_PLUS;
}
bool is_right_key(SDLKey key) {
    return key == SDLK_RIGHT || key == SDLK_MINUS;
}
bool is_fire_key(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_SPACE;
}

// The strip font has no '+' or '-': the side keys go unnamed.
const char INITIALS_KEYS_LINE[] = "UP NEXT  DOWN BACK  RETURN CONFIRMS";

const char *initials_keys_line(void) {
    return INITIALS_KEYS_LINE;
}
const char *start_line(void) {
    return NULL;
}

// The phone shows nothing beside the picture.
void showing(int part) {
    (void)part;
}

int ezx_main(int argc, char **argv) {
    // Built first and gone last, so it outlives every SDL call; it may take arguments out.
    ZApplication app(argc, argv, QApplication::GuiClient);
    int status = parse_options(argc, argv);
    if (status >= 0)
        return status;
    return game_main(argc, argv);
}
