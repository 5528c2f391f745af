// The phone build's entry compiled against the test double (ezx_main, called by the test).
#include "../../src/platform/ezx.cpp"
