/* The bare SDL page the game's page is measured against: it opens a canvas and clears it each
 * frame, as the browser asks for frames. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

static void Frame(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 11, 22, 38, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

int main(void) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 390, 844, SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
