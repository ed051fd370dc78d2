/*
 * Checks the editor's face and language drop lists: which entries they hold, in what order and
 * under what keys, as set by the editor's setters and by the languages the document itself uses.
 */
#include <gtest/gtest.h>

#include "platform/core/language.h"
#include "platform/draw/font.h"
#include "tests/editor/editor_harness.h"

namespace quibo {
namespace {

// Pairs each entry's key with its shown text in list order, so a whole list compares in one
// expectation.
std::vector<std::pair<Value, String>> Entries(const DropList& list) {
  std::vector<std::pair<Value, String>> r;
  for (int i = 0; i < list.GetCount(); i++)
    r.emplace_back(list.GetKey(i), list.GetValueText(i));
  return r;
}

TEST(RichEditFontLists, FacesInTheGivenOrderKeyedByIndex) {
  auto edit = test::MakeEditor("text");
  EXPECT_EQ(edit->Tools().GetFontFaces(), (Vector<int>{Font::SANSSERIF, Font::SERIF, Font::MONOSPACE}));
  ASSERT_EQ(edit->Tools().FaceList().GetCount(), 3);
  EXPECT_EQ(edit->Tools().FaceList().GetKey(0), Value(Font::SANSSERIF));
  edit->SetFontFaces({Font::MONOSPACE, Font::SERIF});
  ASSERT_EQ(edit->Tools().FaceList().GetCount(), 2);
  EXPECT_EQ(edit->Tools().FaceList().GetKey(0), Value(Font::MONOSPACE));
  EXPECT_EQ(edit->Tools().FaceList().GetKey(1), Value(Font::SERIF));
  // Handing back the list the tools already hold must keep both entries rather than empty the
  // list.
  edit->SetFontFaces(edit->Tools().GetFontFaces()); // its own list again
  EXPECT_EQ(edit->Tools().FaceList().GetCount(), 2);
  edit->SetFontFaces({});
  EXPECT_EQ(edit->Tools().FaceList().GetCount(), 0);
  EXPECT_TRUE(edit->Tools().GetFontFaces().empty());
}

TEST(RichEditFontLists, LanguagesOfTheDocumentNoneFirst) {
  auto edit = test::MakeEditor("[%EN-US english] plain");
  using E = std::vector<std::pair<Value, String>>;
  // The document's languages come after a "None" entry keyed 0.
  EXPECT_EQ(Entries(edit->Tools().LanguageList()), (E{{Value(0), "None"}, {Value(LNG_ENGLISH), "EN-US"}}));
  int de = LNG_('D', 'E', 'D', 'E');
  Vector<int> codes = {LNG_ENGLISH, de};
  edit->SetupLanguages(codes);
  EXPECT_EQ(codes, (Vector<int>{de, LNG_ENGLISH})); // sorted in place, by code
  // The given codes replace the document's languages, and no "None" entry is added.
  EXPECT_EQ(Entries(edit->Tools().LanguageList()), (E{{Value(de), "DE-DE"}, {Value(LNG_ENGLISH), "EN-US"}}));
  // New text rebuilds the list from that text alone, dropping the languages set before.
  edit->SetQTF("plain only");
  EXPECT_EQ(Entries(edit->Tools().LanguageList()), (E{{Value(0), "None"}}));
}

} // namespace
} // namespace quibo
