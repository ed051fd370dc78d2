// A program of the metafile helper's kind for the jail's tests: it enters the helper's jail
// as the helper does, then tries the one thing its first argument names and says how that
// went. It is built as the helper is (without the sanitizers in a sanitizer build), so
// the walls it meets are those of the real helper.
//
// Usage: helper_jail_probe ATTEMPT [ARG]. Exit status: 0 when the attempt was refused, 1
// when it was done, 99 when the jail could not be entered, 98 for an unknown attempt; a
// wall that ends the program shows in its signal.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/metafile/helper_jail.h"

namespace {

constexpr int kRefused = 0, kDone = 1, kNoJail = 99, kUnknown = 98;

int Result(bool done) { return done ? kDone : kRefused; }

struct Attempt {
  const char* name;
  int (*attempt)(const char* arg);
};

const Attempt kAttempts[] = {
    {"memory", [](const char*) { return Result(std::malloc(std::size_t(1) << 30) != nullptr); }},
    // A descriptor it was given, by its number.
    {"write-fd", [](const char* fd) { return Result(write(std::atoi(fd), "x", 1) == 1); }},
    {"make-file", [](const char* path) { return Result(open(path, O_CREAT | O_WRONLY, 0600) >= 0); }},
    {"read-file", [](const char* path) { return Result(open(path, O_RDONLY) >= 0); }},
    {"socket", [](const char*) { return Result(socket(AF_INET, SOCK_STREAM, 0) >= 0); }},
    {"exec",
     [](const char*) {
       char* args[] = {const_cast<char*>("/bin/true"), nullptr};
       execv("/bin/true", args);
       return kRefused;
     }},
    {"fork", [](const char*) { return Result(fork() >= 0); }},
    {"cpu",
     [](const char*) {
       volatile unsigned long i = 0;
       while (true)
         i = i + 1;
       return kDone;
     }},
};

} // namespace

int main(int argc, char** argv) {
  const Attempt* chosen = nullptr;
  for (const Attempt& a : kAttempts)
    if (argc > 1 && !std::strcmp(argv[1], a.name))
      chosen = &a;
  if (!chosen)
    return kUnknown;
  const char* arg = argc > 2 ? argv[2] : "";
  if (!quibo::EnterHelperJail().Whole())
    return kNoJail;
  _exit(chosen->attempt(arg));
}
