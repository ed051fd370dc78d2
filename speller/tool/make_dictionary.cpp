// quibo-make-dictionary: turns a UTF-8 word list (one word a line) into a spelling
// dictionary file.
//   quibo-make-dictionary [--packed] [--block-words N] [--first-piece D] [--charset ID]
//                         LIST OUTPUT
// The block format is the default; it is the one that offers suggestions.
#include "platform/core/file.h"
#include "speller/dictionary_maker.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Prints the command syntax to stderr and gives exit status 2, which main returns for every
// malformed command line.
int Usage() {
  std::fprintf(stderr,
               "usage: quibo-make-dictionary [--packed] [--block-words N] [--first-piece D] "
               "[--charset ID] LIST OUTPUT\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  using namespace quibo;
  bool packed = false;
  int words_per_block = kDefaultWordsPerBlock;
  int first_piece = kDefaultFirstPiece;
  int charset = kDefaultPackedCharset;
  Vector<String> files;
  for (int i = 1; i < argc; i++) {
    // Reads the argument after an option into out and moves i past it. It fails when the option is
    // the last argument or when the parsed value is INT_MIN.
    auto number = [&](int& out) {
      if (i + 1 >= argc)
        return false;
      out = StrInt(argv[++i]);
      return out != INT_MIN;
    };
    // Options may stand anywhere, even after LIST; every other argument counts as a file name.
    if (!std::strcmp(argv[i], "--packed"))
      packed = true;
    else if (!std::strcmp(argv[i], "--block-words")) {
      if (!number(words_per_block))
        return Usage();
    } else if (!std::strcmp(argv[i], "--first-piece")) {
      if (!number(first_piece))
        return Usage();
    } else if (!std::strcmp(argv[i], "--charset")) {
      if (!number(charset))
        return Usage();
    } else
      files.push_back(argv[i]);
  }
  // Exactly two names are needed, LIST then OUTPUT; one or three give the usage text.
  if (files.size() != 2)
    return Usage();
  std::optional<String> list = LoadFile(files[0]);
  if (!list) {
    std::fprintf(stderr, "quibo-make-dictionary: cannot read %s\n", files[0].c_str());
    return 1;
  }
  Vector<String> words = PrepareSpellerWords(*list);
  // --block-words counts only for the block format, and --first-piece and --charset only for the
  // packed one; the others are parsed and then ignored.
  std::optional<String> dictionary = packed ? MakePackedDictionary(words, first_piece, charset)
                                            : MakeBlockDictionary(words, words_per_block);
  // An empty result comes from settings the maker refuses, such as --block-words 0 or a charset
  // that is not a one-byte set.
  if (!dictionary) {
    std::fprintf(stderr, "quibo-make-dictionary: these settings cannot make a dictionary\n");
    return 1;
  }
  if (!SaveFile(files[1], *dictionary)) {
    std::fprintf(stderr, "quibo-make-dictionary: cannot write %s\n", files[1].c_str());
    return 1;
  }
  return 0;
}
