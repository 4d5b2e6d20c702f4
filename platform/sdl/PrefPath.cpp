/*
 * Asks SDL for the folder, frees SDL's string and trims trailing slashes, though a lone "/" stays.
 */
#include "platform/sdl/PrefPath.h"

#include <SDL.h>

std::string PersistentDataPath(const std::string& organisation, const std::string& application) {
    char* p = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!p) return {};
    std::string path(p);
    SDL_free(p);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
