#pragma once
#include <cstdint>

// The languages of the game; the value is also the stored "game_language" and the index of the
// language's column and font.
enum class Language : int32_t {
    English = 0,
    Arabic = 1,
    German = 2,
    Portuguese = 3,
};
