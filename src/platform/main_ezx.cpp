// The phone program.
#include "../platform.h"

int main(int argc, char **argv) {
    return ezx_main(argc, argv);
}
