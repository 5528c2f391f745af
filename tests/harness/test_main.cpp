// main() of every test program: headless SDL and a private HOME, so no test can touch the
// developer's own hall of fame.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char home[] = "/tmp/fulcrum-test-home-XXXXXX";
    if (mkdtemp(home) == NULL) {
        perror("mkdtemp");
        return 1;
    }
    setenv("HOME", home, 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::string cleanup = std::string("rm -rf '") + home + "'";
    if (system(cleanup.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", home);
    return result;
}
