// The hall of fame: five rows of initials and scores, kept in ~/.fulcrumfrenzyrc.
#include "fulcrum.h"
#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

char high_score_names[NUM_HIGH_SCORES][4];
int high_score_scores[NUM_HIGH_SCORES];

static const char *const default_names[NUM_HIGH_SCORES] = {"QZN", "BRF", "OTX", "JUW", "GEH"};
static const int default_scores[NUM_HIGH_SCORES] = {53940, 49720, 47340, 44130, 37840};

int high_score_path(char *path) {
    const char *home = getenv("HOME");
    if (home == NULL)
        return 0;
    snprintf(path, PATH_PRINT_LIMIT, "%s/.fulcrumfrenzyrc", home);
    return 1;
}

// Row number 1 to 5 at position 4 and '=' at 5, after the given prefix; -1 otherwise.
static int row_of(const char *line, const char *prefix) {
    if (strncmp(line, prefix, 4) != 0 || line[4] < '1' || line[4] > '5' || line[5] != '=')
        return -1;
    return line[4] - '1';
}

// Like atoi, but a value beyond the range of int is held to it.
static int score_value(const char *text) {
    long value = strtol(text, NULL, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

void load_high_scores(void) {
    char path[PATH_BUFFER_SIZE];
    char line[80];

    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        memcpy(high_score_names[i], default_names[i], 4);
        high_score_scores[i] = default_scores[i];
    }
    if (!high_score_path(path))
        return;
    FILE *f = fopen(path, "r");
    if (f == NULL)
        return;
    // A read that hits the end of the file is not used, so a last line without its line
    // feed is ignored; a read error (a folder, say) ends the reading too.
    while (fgets(line, sizeof line, f) != NULL && !feof(f)) {
        int row = row_of(line, "name");
        if (row >= 0 && strlen(line) >= 9) {
            memcpy(high_score_names[row], line + 6, 3);
            high_score_names[row][3] = '\0';
        }
        row = row_of(line, "high");
        if (row >= 0)
            high_score_scores[row] = score_value(line + 6);
    }
    fclose(f);
}

// The ten lines; 0 when a write failed.
static int write_table(FILE *f) {
    int ok = 1;
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        if (fprintf(f, "name%d=%s\n", i + 1, high_score_names[i]) < 0 ||
            fprintf(f, "high%d=%d\n", i + 1, high_score_scores[i]) < 0)
            ok = 0;
    }
    return ok;
}

// Opens the folder that holds path and points *name at the file's name in it, cutting path at
// its last slash. -1 when the folder cannot be opened.
static int open_folder_of(char *path, const char **name) {
    char *slash = strrchr(path, '/');
    if (slash == NULL) {
        *name = path;
        return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    *name = slash + 1;
    if (slash == path)
        return open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    *slash = '\0';
    return open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Puts what fill writes (fill gives 0 when a write failed) in the file name of the open folder
// dir; old is the status of the regular file there, NULL when there is none. The bytes go to a
// temporary file beside it, which takes the name only once every byte is safely written: a full
// disk or a crash never leaves the old file empty. Working relative to the folder, the
// temporary name fits however long the path is.
static void replace_file(int dir, const char *name, const struct stat *old, int (*fill)(FILE *)) {
    // A file we may not write stays as it is, as it would with a plain rewrite.
    if (old != NULL && faccessat(dir, name, W_OK, AT_EACCESS) != 0)
        return;

    char temp[40];
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        snprintf(temp, sizeof temp, ".fulcrumfrenzyrc-%d-%d", (int)getpid(), attempt);
        fd = openat(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return;
    FILE *f = fdopen(fd, "w");
    if (f == NULL) {
        close(fd);
        unlinkat(dir, temp, 0);
        return;
    }
    if (old != NULL)
        fchmod(fd, old->st_mode & 07777); // the old file's permissions
    int ok = fill(f);
    if (fflush(f) != 0 || sync_file(fd) != 0)
        ok = 0;
    if (ok && renameat(dir, temp, dir, name) == 0) {
        // Make the new name last before the save counts as done. FAT keeps a file's entry in
        // its folder with the file: a sync of the folder alone leaves the old entry on the card
        // for a while after the save has returned.
        sync_file(fd);
        sync_file(dir);
    } else {
        unlinkat(dir, temp, 0);
    }
    fclose(f);
}

void save_high_scores(void) {
    char path[PATH_BUFFER_SIZE];
    struct stat old;

    if (!high_score_path(path))
        return;
    // A link keeps pointing where it did: the table goes to the file it names.
    if (lstat(path, &old) == 0 && S_ISLNK(old.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved) == NULL)
            return;
        snprintf(path, sizeof path, "%s", resolved);
    }
    int exists = stat(path, &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return;
    // Only a regular file is replaced; anything else (a link to /dev/null, say) is written to.
    if (exists && !S_ISREG(old.st_mode)) {
        FILE *f = fopen(path, "w");
        if (f != NULL) {
            write_table(f);
            fclose(f);
        }
        return;
    }

    const char *name;
    int dir = open_folder_of(path, &name);
    if (dir < 0)
        return;
    replace_file(dir, name, exists ? &old : NULL, write_table);
    close(dir);
}
