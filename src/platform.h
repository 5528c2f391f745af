// What differs between the builds. Each profile under platform/ defines these.
#ifndef PLATFORM_H
#define PLATFORM_H

#include <SDL.h>

// How many bytes a path print may write into its 4096-byte buffer.
extern const int PATH_PRINT_LIMIT;

// Whose buttons the player holds: --buttons where this build takes it (the phone keeps its
// own keys and ignores it), else BUTTONS_AS_BUILT.
int buttons_in_use(void);

// The game loop's keys. With --buttons every face button and Start fire.
bool is_left_key(SDLKey key);
bool is_right_key(SDLKey key);
bool is_fire_key(SDLKey key);

// The line under the initials page's cells: this build's keys for the next letter, the previous
// letter and confirming, in what the strip font draws (capitals, digits and spaces).
extern const char INITIALS_KEYS_LINE[];
// The line drawn there: the buttons --buttons names, else INITIALS_KEYS_LINE.
const char *initials_keys_line(void);
// The title page's line naming the key that starts a game, in the same letters; null without
// --buttons.
const char *start_line(void);

// What the program shows next: the attract pages, a game or the initials page. Nothing to do on
// the devices; the browser tells its page, which explains the keys beside the picture.
enum { SHOWING_ATTRACT, SHOWING_GAME, SHOWING_INITIALS };
void showing(int part);

// The profiles' entries. A program's main (platform/main_*.cpp) only calls its own, so that a
// test runs the very same entry under its name.
int handheld_main(int argc, char **argv);
int ezx_main(int argc, char **argv);

// Makes a file the game has just written last: nothing to do on the devices; the browser copies
// its home folder to storage.
void sync_saved_files(void);

// Makes what has been written to this open file, or the entries of this open folder, last
// before the writer goes on; 0 when done. fsync on the devices; the browser's file is complete
// in memory once written, and its own calls copy the folder to storage.
int sync_file(int fd);

#endif
