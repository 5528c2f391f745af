// The handheld build: a plain entry (main_handheld.cpp calls it); its buttons are in
// handheld_keys.cpp.
#include "../fulcrum.h"
#include "../platform.h"

#include <unistd.h>

const int PATH_PRINT_LIMIT = PATH_BUFFER_SIZE - 1;

// A written file is on the card already.
void sync_saved_files(void) {}

int sync_file(int fd) {
    return fsync(fd);
}

// The handheld shows nothing beside the picture.
void showing(int part) {
    (void)part;
}

int handheld_main(int argc, char **argv) {
    int status = parse_options(argc, argv);
    if (status >= 0)
        return status;
    return game_main(argc, argv);
}
