#include "FuzzDir.h"
#include "FuzzSupport.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <string>

// Picture files as the resource loader decodes them: the first byte picks SVG (even) or PNG (odd),
// the rest is the file. Oracle: no crash, hang, leak or sanitizer report; a picture that loads has
// a positive size, and rasterises at a small size to a surface that fits the size asked for (the
// rasteriser keeps the picture's aspect) or to nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size < 1) return 0;
    static const fuzz::FuzzDir dir;
    static const bool rooted = [] {
        eng::Resources::SetRoot(dir.Path().string());
        return true;
    }();
    (void)rooted;
    const bool svg = data[0] % 2 == 0;
    const std::string file = svg ? "p.svg" : "p.png";
    dir.Write(file, fuzz::Text(data + 1, size - 1));
    eng::Resources::ClearCache();
    auto sprite = eng::Sprite::TryLoad(file);
    if (!sprite) return 0;
    FUZZ_CHECK(sprite->size().x > 0 && sprite->size().y > 0);
    for (int edge : {1, 37}) {
        auto [w, h] = sprite->BucketFor(float(edge), float(edge));
        if (SDL_Surface* s = sprite->Rasterise(w, h)) {
            FUZZ_CHECK(s->w <= w && s->h <= h);
            SDL_FreeSurface(s);
        }
    }
    return 0;
}
