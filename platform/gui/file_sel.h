// FileSel: the file dialogs (GtkFileChooserDialog) for opening and saving, with file types
// given as masks ("*.png *.jpg"). A file-dialog hook (dialog_hooks.h) answers instead of the
// dialog when installed. The chosen folder and type are kept for the next run.
#pragma once

#include "platform/core/text.h"

#include <vector>

namespace quibo {

class Stream;

class FileSel {
 public:
  // A type shown in the dialog's filter list; masks are separated by blanks or ';'. A
  // saved name without extension gets the type's default extension (else DefaultExt's).
  FileSel& Type(const String& name, const String& masks, const String& default_ext = String());
  // The one-line form: "name\tmasks" (a line without tab is the masks, named by them).
  FileSel& Type(const String& line);
  FileSel& AllFilesType() { return Type("All files", "*"); }
  FileSel& ClearTypes();
  FileSel& ActiveType(int i) {
    active_type_ = i;
    return *this;
  }
  int GetActiveType() const { return active_type_; }
  FileSel& ActiveDir(const String& folder) {
    folder_ = folder;
    return *this;
  }
  const String& GetActiveDir() const { return folder_; }
  // Added to a saved name that has no extension (".rtf"); empty adds nothing.
  FileSel& DefaultExt(const String& ext) {
    default_ext_ = ext;
    return *this;
  }
  FileSel& Multi(bool b = true) {
    multi_ = b;
    return *this;
  }
  // The folder and the active type, after a version byte (10).
  void Serialize(Stream& s);
  // The file shown at start (its folder becomes the active one).
  FileSel& Set(const String& path);

  bool ExecuteOpen(const String& title = "Open");
  bool ExecuteSaveAs(const String& title = "Save as");
  bool ExecuteSelectDir(const String& title = "Select folder");

  // The chosen file (the first when several were chosen).
  String Get() const { return files_.empty() ? String() : files_[0]; }
  const std::vector<String>& GetFiles() const { return files_; }

  // The masks of a type as patterns ("*.png *.JPG;*.gif" -> "*.png", "*.JPG", "*.gif").
  static std::vector<String> SplitMasks(const String& masks);
  // True when the file name matches one of the masks (case-insensitive, '*' and '?').
  static bool MatchesMasks(const String& name, const String& masks);

 private:
  bool Run(int mode, const String& title);
  struct FileType {
    String name, masks, default_ext;
  };
  std::vector<FileType> types_;
  std::vector<String> files_;
  String folder_, name_, default_ext_;
  int active_type_ = 0;
  bool multi_ = false;
};

} // namespace quibo
