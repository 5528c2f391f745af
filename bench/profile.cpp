// ff-bench's profile beside the handheld's keys: the handheld program's path limit and its two
// hooks, as src/platform/handheld.cpp has them; the entry is the benchmark's.
#include "fulcrum.h"
#include "platform.h"

const int PATH_PRINT_LIMIT = PATH_BUFFER_SIZE - 1;

void sync_saved_files(void) {}

void showing(int part) {
    (void)part;
}
