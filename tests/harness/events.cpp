/*
 * Fills in SDL events by hand, so that a test can feed input without a keyboard, mouse or
 * joystick. Each builder starts from a zeroed SDL_Event, sets the type and the fields it is given,
 * and returns the event by value; nothing here touches SDL's queue. Fields left alone, such as the
 * joystick's device number, therefore read as 0.
 */
#include "events.h"

// The scancode and the unicode field stay 0, so code that reads typed characters sees none.
static SDL_Event key_event(Uint8 type, SDLKey key, int mod) {
    SDL_Event e = {};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = (SDLMod)mod;
    return e;
}

SDL_Event key_down(SDLKey key, int mod) {
    return key_event(SDL_KEYDOWN, key, mod);
}
SDL_Event key_up(SDLKey key, int mod) {
    return key_event(SDL_KEYUP, key, mod);
}

SDL_Event mouse_motion(int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    // The cast wraps a negative position: -1 arrives as 65535. The relative motion and the button
    // state stay 0.
    e.motion.x = (Uint16)x;
    e.motion.y = (Uint16)y;
    return e;
}

static SDL_Event mouse_button(Uint8 type, int button, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    e.button.type = type;
    e.button.button = (Uint8)button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = (Uint16)x;
    e.button.y = (Uint16)y;
    return e;
}

SDL_Event mouse_button_down(int button, int x, int y) {
    return mouse_button(SDL_MOUSEBUTTONDOWN, button, x, y);
}
SDL_Event mouse_button_up(int button, int x, int y) {
    return mouse_button(SDL_MOUSEBUTTONUP, button, x, y);
}

SDL_Event quit_event(void) {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    e.quit.type = SDL_QUIT;
    return e;
}

SDL_Event joy_axis(int axis, int value) {
    SDL_Event e = {};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = (Uint8)axis;
    // An axis runs from -32768 to 32767; a value outside wraps, so 40000 would arrive as -25536.
    e.jaxis.value = (Sint16)value;
    return e;
}

SDL_Event joy_hat(int hat, int value) {
    SDL_Event e = {};
    e.type = SDL_JOYHATMOTION;
    e.jhat.type = SDL_JOYHATMOTION;
    e.jhat.hat = (Uint8)hat;
    // A hat value is a set of SDL_HAT_ bits: up (1) with right (2) is 3.
    e.jhat.value = (Uint8)value;
    return e;
}

SDL_Event joy_button(int button, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.button = (Uint8)button;
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event joy_ball(int ball, int xrel, int yrel) {
    SDL_Event e = {};
    e.type = SDL_JOYBALLMOTION;
    e.jball.type = SDL_JOYBALLMOTION;
    e.jball.ball = (Uint8)ball;
    e.jball.xrel = (Sint16)xrel;
    e.jball.yrel = (Sint16)yrel;
    return e;
}
