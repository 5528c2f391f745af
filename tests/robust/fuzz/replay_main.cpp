// Runs the fuzz target once on each file named, or on every file in each folder named: the
// seed corpus and every input the fuzzer ever found, replayed by the ordinary test build.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Returns false only when the file cannot be opened. A broken check does not come back here,
// because the target ends the process with abort.
static bool run_file(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL) {
        perror(path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

int main(int argc, char **argv) {
    // Has to come before the first input: it makes the temporary HOME and the path that each run
    // writes to.
    LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (int i = 1; i < argc; i++) {
        struct stat st;
        if (stat(argv[i], &st) != 0) {
            perror(argv[i]);
            return 1;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!run_file(argv[i]))
                return 1;
            inputs++;
            continue;
        }
        DIR *d = opendir(argv[i]);
        while (struct dirent *e = d != NULL ? readdir(d) : NULL) {
            std::string path = std::string(argv[i]) + "/" + e->d_name;
            // The dot test drops "." and ".." along with hidden files, and the regular-file test
            // drops subfolders, so a folder is read one level deep.
            if (e->d_name[0] == '.' || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (!run_file(path))
                return 1;
            inputs++;
        }
        if (d != NULL)
            closedir(d);
    }
    // Without this, a run given no arguments or only empty folders would pass having tested
    // nothing.
    if (inputs == 0) {
        fprintf(stderr, "no inputs\n");
        return 1;
    }
    printf("%d inputs read, written and read back as expected\n", inputs);
    return 0;
}
