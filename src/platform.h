// What differs between the builds. Each profile under platform/ defines these.
#ifndef PLATFORM_H
#define PLATFORM_H

#include <SDL.h>

// How many bytes a path print may write into its 4096-byte buffer.
extern const int PATH_PRINT_LIMIT;

// The game loop's keys.
bool is_left_key(SDLKey key);
bool is_right_key(SDLKey key);
bool is_fire_key(SDLKey key);

// Makes a file the game has just written last: nothing to do on the devices; the browser copies
// its home folder to storage.
void sync_saved_files(void);

#endif
