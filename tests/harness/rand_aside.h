// A rand() sequence of its own for drawing done aside from the game's, so that the game's
// sequence, and with it the play, is left as it was (glibc's rand() shares random()'s state,
// which setstate swaps).
#ifndef RAND_ASIDE_H
#define RAND_ASIDE_H

#include <stdlib.h>

class rand_aside {
  public:
    explicit rand_aside(unsigned seed) : seed_(seed) {}
    // From here rand() draws from this sequence, seeded on the first call.
    void enter() {
        game_ = seeded_ ? setstate(own_) : initstate(seed_, own_, sizeof own_);
        seeded_ = true;
    }
    // Back to the game's sequence where it was left.
    void leave() { setstate(game_); }

  private:
    char own_[64] = {};
    char *game_ = nullptr;
    unsigned seed_;
    bool seeded_ = false;
};

#endif
