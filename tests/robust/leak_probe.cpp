// Starts the game as usual, then drops one picture without freeing it before the shutdown.
// Run under valgrind or LeakSanitizer with the suppressions that the tests use, the lost
// surface must still be reported: the suppressions name SDL's own leftovers only.
#include "fulcrum.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

int main(void) {
    char home[] = "/tmp/fulcrum-leak-probe-XXXXXX";
    if (mkdtemp(home) == NULL) {
        perror("mkdtemp");
        return 2;
    }
    setenv("HOME", home, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!setup())
        return 2;
    images[IMG_WHEEL2] = NULL; // lost, not freed
    finish();
    unlink((std::string(home) + "/.fulcrumfrenzyrc").c_str());
    rmdir(home);
    printf("leak probe: one picture dropped\n");
    return 0;
}
