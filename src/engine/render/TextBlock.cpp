/*
 * Frees the SDL surface a block owns when it dies.
 */
#include "engine/render/TextBlock.h"

#include <SDL.h>

namespace eng {

TextBlock::~TextBlock() {
    if (surface) SDL_FreeSurface(surface);
}

}  // namespace eng
