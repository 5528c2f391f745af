// The phone build's entry compiled against the test double, with main renamed.
#define main ezx_main
#include "../../src/platform/ezx.cpp"
