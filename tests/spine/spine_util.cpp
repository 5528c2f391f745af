/*
 * Gives tests a file system and environment of their own to change and put back. Temporary folders
 * are made under the current HOME, so a home_override in force decides where they land. The
 * standard error capture keeps its state in two file-level variables, so captures cannot nest and
 * each begin needs its end.
 */
#include "spine_util.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

std::string make_temp_dir(void) {
    const char *home = getenv("HOME");
    std::string templ = std::string(home != NULL && *home ? home : "/tmp") + "/spine-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == NULL) {
        perror("mkdtemp");
        abort();
    }
    return std::string(buf.data());
}

static int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

// FTW_DEPTH visits contents before their folder, which remove() can delete only when empty.
// FTW_PHYS removes links themselves, not what they point to.
void remove_tree(const std::string &path) {
    nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// lstat also counts a dangling link as existing.
bool path_exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void write_file(const std::string &path, const std::string &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (f == NULL) {
        perror(path.c_str());
        abort();
    }
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::vector<std::string> list_dir(const std::string &path) {
    std::vector<std::string> names;
    DIR *d = opendir(path.c_str());
    if (d == NULL)
        return names;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// An unset HOME is remembered apart from an empty one, so the destructor can restore either.
home_override::home_override(const char *value) {
    const char *old = getenv("HOME");
    had_home = old != NULL;
    if (had_home)
        old_home = old;
    if (value != NULL)
        setenv("HOME", value, 1);
    else
        unsetenv("HOME");
}

home_override::~home_override() {
    if (had_home)
        setenv("HOME", old_home.c_str(), 1);
    else
        unsetenv("HOME");
}

static int saved_stderr = -1;
static FILE *capture_file;

void capture_stderr_begin(void) {
    fflush(stderr);
    capture_file = tmpfile();
    saved_stderr = dup(2);
    dup2(fileno(capture_file), 2);
}

std::string capture_stderr_end(void) {
    // Flushes buffered text into the capture before descriptor 2 goes back.
    fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    saved_stderr = -1;
    std::string text;
    rewind(capture_file);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, capture_file)) > 0)
        text.append(buf, n);
    fclose(capture_file);
    capture_file = NULL;
    return text;
}
