#pragma once

#include <stdexcept>

// The one exception class that platform operations throw. Handlers catch it
// (or anything) and decide per handler what the user sees.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
