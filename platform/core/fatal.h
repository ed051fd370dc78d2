// Fatal errors: the few conditions after which the program cannot go on safely
// (a container past its item limit). The text goes to standard error, then the
// process aborts.
#pragma once

#include <cstddef>

namespace quibo {

[[noreturn]] void Panic(const char* text);

// Ends the program with "Too many items in container!" when a container would hold
// more items than an int can count.
void CheckItemLimit(std::size_t count);

} // namespace quibo
