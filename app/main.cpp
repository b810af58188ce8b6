// Process entry. SDL's application runner calls main on every platform (on Windows from the GUI
// entry point it supplies), so the platform is fully set up before the game starts.
#include "app/Application.h"

#define SDL_MAIN_NEEDED
#include <SDL3/SDL_main.h>

int main(int argc, char** argv) {
    Application application;
    return application.Run(argc, argv);
}
