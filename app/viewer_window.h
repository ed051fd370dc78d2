// The read-only viewer that quibo opens until the editor exists: a main window with a
// menu (Open, Print, Quit) around a RichTextView that shows one document.
#pragma once

#include "platform/gui/bar.h"
#include "platform/gui/top_window.h"
#include "richtext/view/rich_text_view.h"

namespace quibo {

// Files larger than this are refused instead of read.
constexpr int64 kMaxDocumentBytes = 256 << 20;

// The document in a file's bytes, by the file's extension: ".mtf" and ".qtf" are QTF,
// ".rtf" (or bytes that start as RTF) is RTF, anything else is plain text (UTF-8).
RichText DocumentFromFile(const String& path, const String& bytes);

// The document shown when no file was given.
String WelcomeQtf();

class ViewerWindow : public TopWindow {
 public:
  ViewerWindow();

  // Shows the file; false (after telling the user why) when it could not be read, and the
  // document shown stays as it was.
  bool OpenFile(const String& path);
  void ShowWelcome();
  // The menu commands.
  void Open();
  void Print();
  void Quit() { Break(IDOK); }

  void MainMenu(Bar& bar);
  void FileMenu(Bar& bar);

  RichTextView& GetView() { return view_; }
  const String& GetFileName() const { return path_; }

  // The page on which documents are printed, in dots: A4 less the usual margins.
  static Rect PrintPage() { return Rect(0, 0, 3968, 6074); }

 private:
  MenuBar menu_;
  RichTextView view_;
  String path_;
};

} // namespace quibo
