// The style-keys dialog: an empty start, a key assigned and shown again by its stored name
// after another document, the empty entries clearing, Cancel, and the key applied.
#include "editor/formatting/style_keys.h"

#include "formats/qtf_writer.h"
#include "platform/core/keys.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quibo {
namespace {

using test::Qtf;

constexpr const char* kStyled = "[ $$1,0#11111111222222223333333344444444:Quote][s1 quoted&][ pl»ain]";

// Runs the dialog with `answer`, which may change the rows, and returns its code.
void RunKeys(RichEdit& e, std::function<int(StyleKeysDlg&)> answer) {
  SetModalHook([&](TopWindow& w) { return answer(dynamic_cast<StyleKeysDlg&>(w)); });
  e.StyleKeys();
  SetModalHook(nullptr);
}

int Find(const DropList& l, const String& text) {
  for (int i = 0; i < l.GetCount(); i++)
    if (l.GetValueText(i) == text)
      return i;
  return -1;
}

TEST(StyleKeys, FreshKeysAreEmptyAndOkKeepsThem) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor("[ a]");
  RunKeys(*e, [](StyleKeysDlg& d) {
    EXPECT_EQ(AsString(d.list.Get(0, 0)), "Alt+0");
    EXPECT_EQ(AsString(d.list.Get(19, 0)), "Shift+Alt+9");
    for (const auto& r : d.rows) {
      EXPECT_TRUE(IsNull(r.style.GetData()));
      EXPECT_TRUE(IsNull(r.height.GetData()));
      EXPECT_TRUE(IsNull(r.ink.GetData()));
    }
    return int(IDOK);
  });
  for (int i = 0; i < RichEdit::kStyleKeyCount; i++) {
    const auto& k = e->GetStyleKey(i);
    EXPECT_TRUE(k.styleid.IsNullInstance());
    EXPECT_TRUE(k.face.empty());
    EXPECT_TRUE(IsNull(k.height));
  }
}

TEST(StyleKeys, AssignedKeyIsStoredShownAgainAndApplied) {
  const test::MemoryClipboard clip;
  auto e = test::MakeEditor(kStyled);
  const std::string qtf = Qtf(*e);
  const int undo = e->GetUndoCount();
  const Uuid quote = e->Get().GetStyles().GetKey(1);
  RunKeys(*e, [](StyleKeysDlg& d) {
    auto& r = d.rows[1];
    r.style.UserSelect(Find(r.style, "Quote"));
    r.face.UserSelect(Find(r.face, Font::GetFaceName(Font::SERIF)));
    r.height.UserSelect(Find(r.height, "14"));
    r.ink.UserChooseColor(Color(255, 0, 0));
    return int(IDOK);
  });
  EXPECT_EQ(e->GetStyleKey(1).styleid, quote);
  EXPECT_EQ(e->GetStyleKey(1).stylename, "Quote");
  EXPECT_EQ(e->GetStyleKey(1).face, Font::GetFaceName(Font::SERIF));
  EXPECT_EQ(e->GetStyleKey(1).height, 14);
  EXPECT_EQ(e->GetStyleKey(1).ink, Color(255, 0, 0));
  EXPECT_TRUE(IsNull(e->GetStyleKey(1).paper));
  EXPECT_EQ(Qtf(*e), qtf); // the dialog leaves the document and its history alone
  EXPECT_EQ(e->GetUndoCount(), undo);

  // Alt+1 applies all four in one undo step: the style to the paragraph, the character
  // format to the text typed next.
  e->Key(K_ALT | (K_0 + 1), 1);
  EXPECT_EQ(e->Get().GetRichPos(e->GetCursor()).format.style, quote);
  EXPECT_EQ(e->Core().GetFormatInfo().GetHeight(), 117);
  EXPECT_EQ(e->Core().GetFormatInfo().ink, Color(255, 0, 0));
  e->Undo();
  EXPECT_EQ(Qtf(*e), qtf);

  // Another document without the style: the row shows the stored name; Cancel keeps all.
  e->SetQTF("[ other]");
  RunKeys(*e, [](StyleKeysDlg& d) {
    auto& r = d.rows[1];
    EXPECT_EQ(r.style.GetValueText(r.style.GetIndex()), "Quote");
    EXPECT_EQ(r.height.GetData(), Value(14));
    r.height.UserSelect(0);
    return int(IDCANCEL);
  });
  EXPECT_EQ(e->GetStyleKey(1).height, 14);
  // The empty height entry clears the height.
  RunKeys(*e, [](StyleKeysDlg& d) {
    d.rows[1].height.UserSelect(0);
    return int(IDOK);
  });
  EXPECT_TRUE(IsNull(e->GetStyleKey(1).height));
  EXPECT_EQ(e->GetStyleKey(1).styleid, quote);
}

} // namespace
} // namespace quibo
