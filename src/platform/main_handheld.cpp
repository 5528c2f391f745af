// The handheld program.
#include "../platform.h"

int main(int argc, char **argv) {
    return handheld_main(argc, argv);
}
