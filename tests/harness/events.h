// SDL events as the tests and the benchmark push or script them: keys, the mouse, a quit and
// a joystick.
#ifndef EVENTS_H
#define EVENTS_H

#include <SDL.h>

SDL_Event key_down(SDLKey key, int mod = KMOD_NONE);
SDL_Event key_up(SDLKey key, int mod = KMOD_NONE);
SDL_Event mouse_motion(int x, int y);
SDL_Event mouse_button_down(int button = SDL_BUTTON_LEFT, int x = 0, int y = 0);
SDL_Event mouse_button_up(int button = SDL_BUTTON_LEFT, int x = 0, int y = 0);
SDL_Event quit_event(void);
SDL_Event joy_axis(int axis, int value);
SDL_Event joy_hat(int hat, int value);
SDL_Event joy_button(int button, bool down);
SDL_Event joy_ball(int ball, int xrel, int yrel);

#endif
