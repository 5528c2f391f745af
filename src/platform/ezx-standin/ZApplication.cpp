#include "ZApplication.h"

// The real object connects to the phone's window system; the game draws through SDL
// alone, so off the phone there is nothing to do.
ZApplication::ZApplication(int &, char **, Type) {}

ZApplication::~ZApplication() {}
