#include "play/Vector2Ex.h"

#include <cmath>

eng::Vec2 Vector2Ex::FullyBounce(eng::Vec2 velocityIn, eng::Vec2 normal) {
    const eng::Vec2 n = normal.Normalized();
    // The absolute value sends the result away from the surface whichever side the velocity came from.
    return velocityIn + n * (2 * std::fabs(eng::Vec2::Dot(velocityIn, n)));
}
