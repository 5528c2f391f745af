// Command-line options. Each one switches on something beyond the handheld game (a bigger
// window, a gamepad, entering initials, sound); with none given, both programs play as on the
// device.
#include "fulcrum.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns the command line into a set of global settings that the rest of the program reads, such as
// pause_wanted in pause_event and sound_wanted in sound_init. The platform entries call
// parse_options before game_main and stop with its result when that is 0 or more. Parsing
// therefore has to come first: until then the globals hold the defaults below. The browser parses
// once and then runs game_main again for each new game, so the settings carry over from one game
// to the next.
int scale_wanted = 1;
Uint8 fullscreen_wanted = 0;
Uint8 gamepad_wanted = 0;
Uint8 record_scores = 0;
Uint8 hide_cursor = 0;
Uint8 sound_wanted = 0;
int buttons_wanted = BUTTONS_AS_BUILT;
Uint8 pause_wanted = 0;
Uint8 click_fires = 0;

// This is a printf format whose one %s takes the program's name, so a literal percent sign added
// here must be doubled.
static const char usage[] =
    "Usage: %s [OPTION]...\n"
    "Fulcrum Frenzy, a seesaw balancing arcade game.\n"
    "\n"
    "  --scale N          open a window N times as large, N from 1 to 8\n"
    "  --scale auto       the largest whole scale that fits the desktop\n"
    "  --fullscreen       play full screen, the picture centred on black\n"
    "  --gamepad          play with a joystick or gamepad when one is found\n"
    "  --no-gamepad       ignore joysticks (the default)\n"
    "  --record-scores    enter your initials after a high score\n"
    "  --no-record-scores leave the hall of fame as it is (the default)\n"
    "  --hide-cursor      hide the mouse pointer (on a framebuffer SDL draws its own)\n"
    "  --sound            play the sound effects\n"
    "  --no-sound         play silent (the default)\n"
    "  --buttons NAME     the buttons of where it runs: keyboard, touch, opendingux,\n"
    "                     retrofw or miyoo; every face button fires and starts a game\n"
    "  --no-buttons       the build's own keys (the default)\n"
    "  --pause            P, Pause or leaving the window pause a game\n"
    "  --no-pause         no pausing (the default)\n"
    "  --click-fires      a mouse click fires in a game\n"
    "  --no-click-fires   a click in a game does nothing (the default)\n"
    "  --help             show this help and exit\n"
    "  --version          show the program's name and version and exit\n"
    "\n"
    "With no option the game plays exactly as on the handheld. A later option overrides an\n"
    "earlier one.\n";

// The names --buttons takes, in the order of the BUTTONS_ values after BUTTONS_AS_BUILT.
static const char *const button_names[] = {"keyboard", "touch", "opendingux", "retrofw", "miyoo"};

// The result points into argv0 or at a constant, so nobody frees it: "./bin/game" gives "game",
// and a name without a slash comes back whole.
static const char *program_name(const char *argv0) {
    if (argv0 == NULL || argv0[0] == '\0')
        return "fulcrumfrenzy";
    const char *slash = strrchr(argv0, '/');
    return slash != NULL ? slash + 1 : argv0;
}

// "auto" gives SCALE_AUTO; a whole number from 1 to MAX_SCALE gives itself; anything else 0.
static int scale_value(const char *text) {
    if (strcmp(text, "auto") == 0)
        return SCALE_AUTO;
    char *end;
    long n = strtol(text, &end, 10);
    // "2x" stops at the x and an empty text has no digits, so both give 0. A number too big for a
    // long comes back as the largest long and fails the upper bound.
    if (end == text || *end != '\0' || n < 1 || n > MAX_SCALE)
        return 0;
    return (int)n;
}

// Returns -1 when the game should go on, 0 after --help or --version, and 2 after a bad option.
// Arguments are taken from left to right and the first that ends the run decides: "--help --bogus"
// prints the help and returns 0, the reverse order returns 2.
int parse_options(int argc, char **argv) {
    const char *name = program_name(argc > 0 ? argv[0] : NULL);
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--help") == 0) {
            printf(usage, name);
            return 0;
        } else if (strcmp(arg, "--version") == 0) {
            printf("%s %s\n", name, FF_VERSION);
            return 0;
        } else if (strcmp(arg, "--fullscreen") == 0) {
            fullscreen_wanted = 1;
        } else if (strcmp(arg, "--gamepad") == 0) {
            gamepad_wanted = 1;
        } else if (strcmp(arg, "--no-gamepad") == 0) {
            gamepad_wanted = 0;
        } else if (strcmp(arg, "--record-scores") == 0) {
            record_scores = 1;
        } else if (strcmp(arg, "--no-record-scores") == 0) {
            record_scores = 0;
        } else if (strcmp(arg, "--hide-cursor") == 0) {
            hide_cursor = 1;
        } else if (strcmp(arg, "--sound") == 0) {
            sound_wanted = 1;
        } else if (strcmp(arg, "--no-sound") == 0) {
            sound_wanted = 0;
        } else if (strcmp(arg, "--pause") == 0) {
            pause_wanted = 1;
        } else if (strcmp(arg, "--no-pause") == 0) {
            pause_wanted = 0;
        } else if (strcmp(arg, "--click-fires") == 0) {
            click_fires = 1;
        } else if (strcmp(arg, "--no-click-fires") == 0) {
            click_fires = 0;
        } else if (strcmp(arg, "--no-buttons") == 0) {
            buttons_wanted = BUTTONS_AS_BUILT;
        } else if (strcmp(arg, "--buttons") == 0 || strncmp(arg, "--buttons=", 10) == 0) {
            // "--buttons" is 9 characters long, so arg[9] is either '=' or the closing zero.
            // Without '=' the next argument is consumed as the value, whatever it looks like:
            // "--buttons --sound" fails and sound is not switched on.
            const char *value = arg[9] == '=' ? arg + 10 : (i + 1 < argc ? argv[++i] : NULL);
            int found = BUTTONS_AS_BUILT;
            for (int b = 0; value != NULL && b < BUTTONS_MIYOO; b++)
                if (strcmp(value, button_names[b]) == 0)
                    found = b + 1;
            // Covers both a missing value and an unknown name; buttons_wanted is assigned only
            // after this check.
            if (found == BUTTONS_AS_BUILT) {
                fprintf(stderr,
                        "%s: --buttons takes keyboard, touch, opendingux, retrofw or miyoo\n",
                        name);
                return 2;
            }
            buttons_wanted = found;
        } else if (strcmp(arg, "--scale") == 0 || strncmp(arg, "--scale=", 8) == 0) {
            const char *value = arg[7] == '=' ? arg + 8 : (i + 1 < argc ? argv[++i] : NULL);
            int n = value != NULL ? scale_value(value) : 0;
            // 0 can mean a refusal because the smallest scale is 1; SCALE_AUTO must therefore
            // never be 0.
            if (n == 0) {
                fprintf(stderr, "%s: --scale takes a whole number from 1 to %d or 'auto'\n", name,
                        MAX_SCALE);
                return 2;
            }
            scale_wanted = n;
        } else {
            // Bare words end up here too, as the program takes no arguments besides options.
            fprintf(stderr, "%s: unknown option '%s' (try --help)\n", name, arg);
            return 2;
        }
    }
    return -1;
}
