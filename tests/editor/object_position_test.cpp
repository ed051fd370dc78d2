// The "Object position" command through the modal hook: each run sets one field as a user
// would and answers the code its action gives; and the object size window at twice its size.
#include "editor/formatting/unit_edit.h"
#include "editor/object_size_layout.h"
#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "platform/codecs/image_codecs.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/paste_clip.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;
using test::MemoryClipboard;

using test::Qtf;

// An editor whose picture (physical size `physical`) is selected at `size` dots.
std::unique_ptr<RichEdit> PictureEditor(Size size, Size physical, bool keep) {
  // Starts from a one-paragraph editor and pastes a 10×10 PNG through AcceptClip and PasteInsert,
  // the same path a paste from the clipboard takes; the new picture is expected at position 0.
  auto e = MakeEditor("[ »]");
  ImageBuffer b(Size(10, 10));
  b.Fill(RGBA{0, 0, 200, 255});
  RichText doc;
  String format;
  PasteClip clip = PasteClip::FromData({{"image", PNGEncoder().SaveString(Image(std::move(b)))}});
  EXPECT_TRUE(e->AcceptClip(clip, doc, format));
  e->PasteInsert(std::move(doc), format);
  // Selecting the object at 0 lets GetSelectedObject and ReplaceObject act on the pasted picture.
  EXPECT_TRUE(e->Core().SelectObject(0));
  RichObject o = e->GetSelectedObject();
  o.SetSize(size);
  o.SetPhysicalSize(physical);
  o.KeepRatio(keep);
  e->ReplaceObject(o);
  // Move(0) followed by SelectObject(0) reselects the replaced picture so the command finds it
  // selected. ClearHistory drops the paste and the replace, so the undo count checked after the
  // command counts only the command's own steps.
  e->Move(0);
  e->Core().SelectObject(0);
  // The rows' sizes, percentages and expected values are all given in this unit.
  e->SetUnit(0); // dots
  e->ClearHistory();
  return e;
}

// These helpers find the dialog's controls by id and cast them to the kind each row expects.
UnitEdit& Unit(TopWindow& d, const char* id) { return *dynamic_cast<UnitEdit*>(d.FindById(id)); }
EditDouble& Percent(TopWindow& d, const char* id) { return *dynamic_cast<EditDouble*>(d.FindById(id)); }
Option& Keep(TopWindow& d) { return *dynamic_cast<Option*>(d.FindById("keepratio")); }

using Step = std::function<int(TopWindow&)>;

// Runs the command with the steps answering its runs in turn.
void RunDialog(RichEdit& e, std::vector<Step> steps) {
  // The hook answers each modal run of the command's window with the next step; i counts the steps
  // used. A run beyond the given steps is answered with IDCANCEL and does not advance i. Every
  // prompt is answered with 1. Both hooks are cleared before the check, so later code sees
  // ordinary runs. The final check fails when the command ran its window fewer times than there
  // are steps.
  size_t i = 0;
  SetModalHook([&](TopWindow& d) { return i < steps.size() ? steps[i++](d) : IDCANCEL; });
  SetPromptHook([](const PromptCall&) { return 1; });
  e.EditObjectPosition();
  SetModalHook(nullptr);
  SetPromptHook(nullptr);
  EXPECT_EQ(i, steps.size());
}

// Types into a field as a user; the field's action ends the run with 6.
Step Type(const char* id, const char* text) {
  // Returning the window's exit code hands back whatever code the field's action ended the run
  // with, so the command sees the same answer as after real typing.
  return [id, text](TopWindow& d) {
    dynamic_cast<EditField*>(d.FindById(id))->UserInput(text);
    return d.GetExitCode();
  };
}

// Each row gives the picture's starting size, physical size and keep-ratio flag, the steps that
// answer the runs, and the object expected afterwards. An undo of 1 means an undo step is expected
// and 0 means none.
struct Row {
  const char* name;
  Size size, physical;
  bool keep;
  std::function<std::vector<Step>()> steps;
  Size result; // (0, 0): no change at all
  int ydelta;
  int undo;
};

TEST(ObjectPosition, FieldsFollowEachOtherAndOkReplacesTheObjectOnce) {
  MemoryClipboard memory;
  const std::vector<Row> rows = {
      {"width with keep-ratio", Size(1000, 500), Size(2000, 1000), true,
       [] {
         // Width 1500 of physical 2000 gives 75%. With keep-ratio on, the height scales by
         // 1500/1000 from 500 to 750, which is 750 of 1000, also 75%.
         return std::vector<Step>{Type("width", "1500"), [](TopWindow& d) {
                                    EXPECT_EQ(Percent(d, "widthp").GetText(), "75.0");
                                    EXPECT_EQ(Unit(d, "height").GetData(), Value(750));
                                    EXPECT_EQ(Percent(d, "heightp").GetText(), "75.0");
                                    return IDOK;
                                  }};
       },
       Size(1500, 750), 0, 1},
      {"width without keep-ratio", Size(1000, 500), Size(2000, 1000), false,
       [] {
         // Without keep-ratio the height stays at 500, which is 500 of 1000, so 50%.
         return std::vector<Step>{Type("width", "1500"), [](TopWindow& d) {
                                    EXPECT_EQ(Percent(d, "widthp").GetText(), "75.0");
                                    EXPECT_EQ(Percent(d, "heightp").GetText(), "50.0");
                                    return IDOK;
                                  }};
       },
       Size(1500, 500), 0, 1},
      {"keep-ratio switched on, then off", Size(1000, 800), Size(2000, 1000), false,
       [] {
         // The picture starts at 1000×800. Switching keep-ratio on brings the height to the
         // width's ratio, 1000/2000 of 1000, which is 500. Switching it off again must leave the
         // 500 in place.
         return std::vector<Step>{[](TopWindow& d) {
                                    Keep(d).UserToggle();
                                    return d.GetExitCode();
                                  },
                                  [](TopWindow& d) {
                                    EXPECT_EQ(Unit(d, "height").GetData(), Value(500));
                                    EXPECT_EQ(Percent(d, "heightp").GetText(), "50.0");
                                    Keep(d).UserToggle();
                                    return d.GetExitCode();
                                  },
                                  [](TopWindow& d) {
                                    EXPECT_EQ(Unit(d, "height").GetData(), Value(500));
                                    return IDOK;
                                  }};
       },
       Size(1000, 500), 0, 1},
      {"descent of -16", Size(1000, 500), Size(2000, 1000), true,
       [] {
         // The descent is typed and read back in the same run, and then OK stores it as the
         // object's y delta.
         return std::vector<Step>{[](TopWindow& d) {
           Unit(d, "ydelta").UserInput("-16");
           EXPECT_EQ(Unit(d, "ydelta").GetData(), Value(-16));
           return IDOK;
         }};
       },
       Size(1000, 500), -16, 1},
      {"width of 0 and an emptied height keep the old sides", Size(1000, 500), Size(2000, 1000), false,
       [] {
         // The sides are unchanged, yet OK still records an undo step.
         return std::vector<Step>{Type("width", "0"), Type("height", ""), [](TopWindow&) { return IDOK; }};
       },
       Size(1000, 500), 0, 1},
      {"a huge percentage stays within a saved document's sizes", Size(1000, 500), Size(2000, 1000), false,
       [] {
         // 1e9 percent of a physical width of 2000 is clamped to 65535. With keep-ratio off the
         // height stays at 500.
         return std::vector<Step>{Type("widthp", "1000000000"), [](TopWindow&) { return IDOK; }};
       },
       Size(65535, 500), 0, 1},
      {"OK without change", Size(1000, 500), Size(2000, 1000), true,
       [] { return std::vector<Step>{[](TopWindow&) { return IDOK; }}; }, Size(1000, 500), 0, 1},
      {"Cancel", Size(1000, 500), Size(2000, 1000), true,
       [] {
         // The typed width is thrown away; the document and the undo history stay as they were.
         return std::vector<Step>{Type("width", "1500"), [](TopWindow&) { return IDCANCEL; }};
       },
       Size(0, 0), 0, 0},
      {"an empty percentage refuses OK", Size(1000, 500), Size(2000, 1000), true,
       [] {
         // Any run after the refused OK is answered with IDCANCEL by the hook, so the picture
         // keeps its size and no undo step is made.
         return std::vector<Step>{Type("widthp", ""), [](TopWindow&) { return IDOK; }};
       },
       Size(0, 0), 0, 0},
  };
  // Each row gets a fresh editor. For a row that expects a change, one Undo must restore the
  // starting QTF exactly, which shows that OK replaced the object in a single step.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto e = PictureEditor(r.size, r.physical, r.keep);
    const std::string start = Qtf(*e);
    RunDialog(*e, r.steps());
    EXPECT_EQ(e->GetUndoCount() > 0, r.undo > 0);
    // The object is read back from position 0, where the picture was pasted.
    const RichObject o = e->Get().GetRichPos(0).object;
    if (r.result.cx == 0) {
      EXPECT_EQ(Qtf(*e), start);
      continue;
    }
    EXPECT_EQ(o.GetSize(), r.result);
    EXPECT_EQ(o.GetYDelta(), r.ydelta);
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
}

// The physical width is 3000, so 50% gives 1500 dots.
TEST(ObjectPosition, HalfOfTheWidthShownInPoints) {
  MemoryClipboard memory;
  auto e = PictureEditor(Size(1000, 500), Size(3000, 1000), false);
  e->SetUnit(1); // points
  RunDialog(*e, {Type("widthp", "50"), [](TopWindow& d) {
                   // The field's value stays in dots (1500), while its text shows the same length
                   // in points (180).
                   EXPECT_EQ(Unit(d, "width").GetData(), Value(1500));
                   EXPECT_EQ(Unit(d, "width").GetText(), UnitEdit::ValueText(1, 180));
                   EXPECT_EQ(dynamic_cast<TopWindow&>(d).GetTitle(), "Object position");
                   return IDOK;
                 }});
  EXPECT_EQ(e->Get().GetRichPos(0).object.GetSize(), Size(1500, 500));
}

// At twice its size the window keeps OK, Cancel and keep-ratio at their right and bottom
// distances.
TEST(ObjectPosition, WindowKeepsButtonDistancesWhenResized) {
  // The test does not assume which of OK and Cancel ArrangeOKCancel places rightmost, so the
  // checks below use the min and max of the two right distances.
  WithObjectSizeLayout<TopWindow> d;
  ObjectSizeLayout::InitLayout(d, d);
  ArrangeOKCancel(d.ok, d.cancel);
  const Size twice(Zx(2 * ObjectSizeLayout::kSize.cx), Zy(2 * ObjectSizeLayout::kSize.cy));
  d.SetViewSize(twice);
  d.Open();
  // The window manager applies the size asynchronously. The ASSERT stops the test if the size
  // never arrives.
  ProcessEventsUntil([&] { return d.GetSize() == twice; });
  ASSERT_EQ(d.GetSize(), twice);
  for (Button* b : {&d.ok, &d.cancel}) {
    const Rect r = b->GetRect();
    // Both buttons must sit 4 above the bottom edge and be 64 wide.
    EXPECT_EQ(twice.cy - r.bottom, Zy(4));
    EXPECT_EQ(r.Width(), Zx(64));
  }
  EXPECT_EQ(std::min(twice.cx - d.ok.GetRect().right, twice.cx - d.cancel.GetRect().right), Zx(4));
  // The outer button sits 4 from the right edge. The other sits 78 from it, which in layout units
  // is 4 + 64 + 10 for the gap between the buttons.
  EXPECT_EQ(std::max(twice.cx - d.ok.GetRect().right, twice.cx - d.cancel.GetRect().right), Zx(78));
  // Keep-ratio stays anchored to the bottom left, 6 above the bottom and 4 from the left.
  EXPECT_EQ(twice.cy - d.keepratio.GetRect().bottom, Zy(6));
  EXPECT_EQ(d.keepratio.GetRect().left, Zx(4));
  d.Close();
}

} // namespace
} // namespace quibo
