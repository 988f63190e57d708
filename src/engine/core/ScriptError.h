#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// A script command with bad arguments; the runner stops with exit code 2 and names the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
