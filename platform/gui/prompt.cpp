/*
 * Shows message boxes with an icon, a text and up to three buttons, and converts between QTF text
 * and plain text. Each public prompt goes through RunPrompt. RunPrompt answers from the installed
 * prompt hook when there is one; otherwise it builds a modal window whose content comes from the
 * content factory or a wrapped label. Buttons answer 1, 0 and -1 in order, and closing the window
 * answers as its last button does.
 */
#include "platform/gui/prompt.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

// Icon sizes in layout units.
constexpr int kThemeIconSize = 48;
constexpr int kMaxImageSize = 128;

String prompt_title;
PromptContentFactory content_factory;

class IconCtrl : public Ctrl {
 public:
  explicit IconCtrl(const char* name)
      : Ctrl(WRAPPER, (EnsureGui(), gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG))) {}
};

// An own image in the icon's place, scaled down to `size` pixels when larger.
class ImageIconCtrl : public Ctrl {
 public:
  // A 256x128 image at size 128 gets scale 0.5 and becomes 128x64; smaller images are shown at
  // their own size.
  ImageIconCtrl(const Image& img, int size) : Ctrl(WRAPPER, (EnsureGui(), gtk_image_new())) {
    GdkPixbuf* pb = ImageToPixbuf(img);
    if (pb && (img.GetWidth() > size || img.GetHeight() > size)) {
      double scale = double(size) / std::max(img.GetWidth(), img.GetHeight());
      GdkPixbuf* scaled =
          gdk_pixbuf_scale_simple(pb, std::max(1, int(img.GetWidth() * scale)),
                                  std::max(1, int(img.GetHeight() * scale)), GDK_INTERP_BILINEAR);
      g_object_unref(pb);
      pb = scaled;
    }
    gtk_image_set_from_pixbuf(GTK_IMAGE(GetWidget()), pb);
    if (pb)
      g_object_unref(pb);
  }
};

const char* IconName(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Question: return "dialog-question";
    case PromptIcon::Warning: return "dialog-warning";
    case PromptIcon::Information: break;
  }
  return "dialog-information";
}

} // namespace

void SetPromptTitle(const String& title) { prompt_title = title; }
void SetPromptContentFactory(PromptContentFactory factory) { content_factory = std::move(factory); }

String QtfToPlainText(const String& qtf) {
  String out;
  size_t i = 0, n = qtf.size();
  // A leading \1 byte is skipped and not copied.
  if (n && qtf[0] == '\1')
    i = 1;
  int depth = 0;
  while (i < n) {
    char c = qtf[i];
    // Backtick and backslash both copy the next byte as plain text, which is how EscapeQtfText
    // writes it.
    if (c == '`' && i + 1 < n) {
      out += qtf[i + 1];
      i += 2;
    } else if (c == '\\' && i + 1 < n) {
      out += qtf[i + 1];
      i += 2;
    } else if (c == '[') {
      // Codes run up to the first blank (or to the closing bracket).
      ++i;
      // Codes are dropped: "[* bold]" yields "bold", and the closing bracket is handled below.
      while (i < n && qtf[i] != ' ' && qtf[i] != ']')
        ++i;
      if (i < n && qtf[i] == ' ')
        ++i;
      else if (i < n && qtf[i] == ']')
        ++i;
      ++depth;
    } else if (c == ']') {
      if (depth)
        --depth;
      ++i;
    } else if (c == '&') {
      out += '\n';
      ++i;
    } else if (c == '{' && i + 1 < n && qtf[i + 1] == '{') {
      i += 2; // a table: its cells follow as text
    } else if (c == '}' && i + 1 < n && qtf[i + 1] == '}') {
      out += '\n';
      i += 2;
    } else if (c == ':' && i + 1 < n && qtf[i + 1] == ':') {
      out += ' ';
      i += 2;
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

String EscapeQtfText(const String& text) {
  String out;
  for (unsigned char c : text) {
    // Every ASCII byte that is not a letter, digit or blank gets a backtick, so "a&b" becomes
    // "a`&b"; bytes from 128 up, as in UTF-8 sequences, pass as they are.
    if (c < 128 && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
      out += '`';
    out += static_cast<char>(c);
  }
  return out;
}

namespace {

// `focus`: the index of the button that has the focus first (among those shown).
int RunPrompt(const String& title, PromptIcon icon, const Image& image, const String& qtf,
              const String& button1, const String& button2, const String& button3, int focus = 0) {
  std::vector<String> labels;
  for (const String* b : {&button1, &button2, &button3})
    if (!b->empty())
      labels.push_back(*b);
  // Maps a button index to its answer: 0 to 1, 1 to 0, 2 to -1.
  auto answer_of = [&](int i) { return i == 0 ? 1 : i == 1 ? 0 : -1; };
  // Closing answers as the last button does: 0 with OK and Cancel, -1 with Yes, No and Cancel, and
  // 1 with no buttons.
  int closed = labels.empty() ? 1 : answer_of(static_cast<int>(labels.size()) - 1);
  focus = std::clamp(focus, 0, std::max(static_cast<int>(labels.size()) - 1, 0));
  TopWindow* active = TopWindow::GetActiveWindow();
  // The title falls back to the one set by SetPromptTitle, then to the active window's title.
  String t = !title.empty()          ? title
             : !prompt_title.empty() ? prompt_title
             : active                ? active->GetTitle()
                                     : String();
  // With a hook installed, no window is built and the hook's answer is returned.
  if (const PromptHook& hook = GetPromptHook())
    return hook(PromptCall{t, qtf, labels, image, focus});

  TopWindow box;
  box.Title(t);
  box.Sizeable(false);
  int width = Zx(360);
  int height = 0;
  std::unique_ptr<Ctrl> content;
  if (content_factory)
    content = content_factory(qtf, width, height);
  if (!content) {
    auto label = std::make_unique<Label>(QtfToPlainText(qtf));
    label->Wrap(width);
    int min = 0, nat = 0;
    // The label's height is GTK's natural height at the wrapped width.
    gtk_widget_get_preferred_height_for_width(label->GetWidget(), width, &min, &nat);
    height = nat;
    content = std::move(label);
  }
  int gap = Zy(12);
  int bh = Zy(30), bw = Zx(90);
  std::unique_ptr<Ctrl> icon_ctrl;
  int icon_size = Zx(kThemeIconSize);
  if (image.IsEmpty()) {
    icon_ctrl = std::make_unique<IconCtrl>(IconName(icon));
  } else {
    // An own image is shown at its larger side, capped at Zx(kMaxImageSize).
    icon_size = std::min(std::max(image.GetWidth(), image.GetHeight()), Zx(kMaxImageSize));
    icon_ctrl = std::make_unique<ImageIconCtrl>(image, icon_size);
  }
  // The text area is at least as tall as the icon and at most Zy(600).
  height = std::clamp(height, icon_size, Zy(600));
  box.Add(icon_ctrl->LeftPos(gap, icon_size).TopPos(gap, icon_size));
  content->LayoutId("text");
  box.Add(content->LeftPos(2 * gap + icon_size, width).TopPos(gap, height));
  std::vector<std::unique_ptr<Button>> buttons;
  int x = gap;
  for (size_t i = 0; i < labels.size(); ++i) {
    auto b = std::make_unique<Button>(labels[i]);
    b->LayoutId("button" + AsString(static_cast<int>(i) + 1));
    // Buttons are placed from the right edge, so the first button ends up rightmost.
    b->RightPos(x, bw).BottomPos(gap, bh);
    int code = answer_of(static_cast<int>(i));
    // The box outlives every button, since both live until Execute returns.
    b->WhenAction = [&box, code] { box.Break(code); };
    // The first button takes Ok and the last takes Cancel; a single button takes both.
    if (i == 0)
      b->Ok();
    if (i + 1 == labels.size())
      b->Cancel();
    x += bw + gap / 2;
    box.Add(*b);
    buttons.push_back(std::move(b));
  }
  box.SetMinViewSize(Size(3 * gap + icon_size + width, 3 * gap + height + bh));
  box.SetViewSize(Size(3 * gap + icon_size + width, 3 * gap + height + bh));
  if (!buttons.empty()) {
    // Set before the box opens, so that GTK does not give the focus to the first button in
    // its own order; and again whenever the box is activated.
    buttons[focus]->SetFocus();
    box.ActiveFocus(*buttons[focus]);
  }
  box.WhenClose = [&box, closed] { box.Break(closed); };
  int code = box.Execute();
  // Cancel and exit codes from the window's own handling are mapped to the closed answer.
  return code == IDCANCEL || code == IDEXIT ? closed : code;
}

} // namespace

int Prompt(const String& title, PromptIcon icon, const String& qtf, const String& button1,
           const String& button2, const String& button3, int focus) {
  return RunPrompt(title, icon, Image(), qtf, button1, button2, button3, focus);
}

int Prompt(const String& title, const Image& icon, const String& qtf, const String& button1,
           const String& button2, const String& button3) {
  return RunPrompt(title, PromptIcon::Information, icon, qtf, button1, button2, button3);
}

void PromptInformation(const String& qtf) { Prompt(String(), PromptIcon::Information, qtf, "OK"); }

void PromptOK(const String& qtf) { Prompt(String(), PromptIcon::Information, qtf, "OK"); }

void Exclamation(const String& qtf) { Prompt(String(), PromptIcon::Warning, qtf, "OK"); }

int PromptOKCancel(const String& qtf) { return Prompt(String(), PromptIcon::Question, qtf, "OK", "Cancel"); }

int PromptYesNo(const String& qtf) { return Prompt(String(), PromptIcon::Question, qtf, "Yes", "No"); }

int PromptYesNoCancel(const String& qtf) {
  return Prompt(String(), PromptIcon::Question, qtf, "Yes", "No", "Cancel");
}

int PromptYesNoDestructive(const String& qtf) {
  // Focus starts on No (index 1) instead of Yes.
  return RunPrompt(String(), PromptIcon::Question, Image(), qtf, "Yes", "No", String(), 1);
}

} // namespace quibo
