/*
 * Runs the open, save and folder dialogs and remembers the chosen folder and file type between
 * runs. Run is the one path behind the three Execute calls. It clears files_, then fills it either
 * from an installed file-dialog hook or from a modal GTK file chooser. After a successful run it
 * adds a default extension to a saved name and moves folder_ to the result. Serialize stores only
 * folder_ and active_type_, so these outlive the object.
 */
#include "platform/gui/file_sel.h"

#include "platform/core/stream.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"

#include <gtk/gtk.h>

#include <cstring>

namespace quibo {

namespace {
// Run takes one of these modes; only OPEN honours multi_, and only SAVE presets the file name and
// adds an extension.
enum { OPEN, SAVE, FOLDER };
// Serialize writes this byte first, and a loaded byte that differs discards the loaded state.
constexpr int kStateVersion = 10;
} // namespace

FileSel& FileSel::Type(const String& name, const String& masks, const String& default_ext) {
  types_.push_back({name, masks, default_ext});
  return *this;
}

// "Images\t*.png *.jpg" gives the name "Images" with masks "*.png *.jpg"; a line "*.txt" is both
// name and masks. Neither form sets a default extension.
FileSel& FileSel::Type(const String& line) {
  size_t tab = line.find('\t');
  if (tab == String::npos)
    return Type(line, line);
  return Type(line.substr(0, tab), line.substr(tab + 1));
}

void FileSel::Serialize(Stream& s) {
  byte version = kStateVersion;
  s % version;
  s % folder_;
  s % active_type_;
  // The stream has already been read into folder_ and active_type_, so a read error or a foreign
  // version resets them to no folder and the first type.
  if (s.IsLoading() && (s.IsError() || version != kStateVersion)) {
    folder_.clear();
    active_type_ = 0;
  }
}

// The active type goes back to 0 so that it does not index past the emptied list.
FileSel& FileSel::ClearTypes() {
  types_.clear();
  active_type_ = 0;
  return *this;
}

// The folder changes only when the path contains a '/': "report.txt" keeps the current folder and
// only sets the name. A basename of "." or "/" gives an empty name.
FileSel& FileSel::Set(const String& path) {
  gchar* dir = g_path_get_dirname(path.c_str());
  gchar* base = g_path_get_basename(path.c_str());
  if (path.find('/') != String::npos)
    folder_ = dir;
  name_ = base && String(base) != "." && String(base) != "/" ? base : "";
  g_free(dir);
  g_free(base);
  return *this;
}

// The appended blank flushes the last mask; runs of separators add nothing, so "*.png;;*.jpg"
// yields two masks.
std::vector<String> FileSel::SplitMasks(const String& masks) {
  std::vector<String> r;
  String cur;
  for (char c : masks + " ") {
    if (c == ' ' || c == ';' || c == '\t') {
      if (!cur.empty())
        r.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return r;
}

// Both the name and each mask are lowered (ASCII only) before glib's '*'/'?' match, which makes
// "*.rtf" match "LETTER.RTF".
bool FileSel::MatchesMasks(const String& name, const String& masks) {
  String lower = ToLowerAscii(name);
  for (const String& m : SplitMasks(masks))
    if (g_pattern_match_simple(ToLowerAscii(m).c_str(), lower.c_str()))
      return true;
  return false;
}

bool FileSel::ExecuteOpen(const String& title) { return Run(OPEN, title); }
bool FileSel::ExecuteSaveAs(const String& title) { return Run(SAVE, title); }
bool FileSel::ExecuteSelectDir(const String& title) { return Run(FOLDER, title); }

// files_ is cleared first, so a cancelled run leaves Get() empty and GetFiles() with no entries.
bool FileSel::Run(int mode, const String& title) {
  files_.clear();
  if (const FileDialogHook& hook = GetFileDialogHook()) {
    // The hook may change call.type; that change is kept only when files came back and the index
    // names an existing type.
    FileDialogCall call{title, mode == SAVE, multi_ && mode == OPEN, folder_, name_, {}, active_type_};
    for (const FileType& t : types_)
      call.types.push_back(t.name);
    files_ = hook(call);
    if (!files_.empty() && call.type >= 0 && call.type < static_cast<int>(types_.size()))
      active_type_ = call.type;
  } else {
    EnsureGui();
    TopWindow* owner = TopWindow::GetActiveWindow();
    GtkFileChooserAction action = mode == OPEN   ? GTK_FILE_CHOOSER_ACTION_OPEN
                                  : mode == SAVE ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                 : GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    GtkWidget* dlg = gtk_file_chooser_dialog_new(title.c_str(), owner ? owner->GetGtkWindow() : nullptr,
                                                 action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                 mode == SAVE   ? "_Save"
                                                 : mode == OPEN ? "_Open"
                                                                : "_Select",
                                                 GTK_RESPONSE_ACCEPT, nullptr);
    // Enter in the name field answers the dialog as its Save or Open button does.
    gtk_dialog_set_default_response(GTK_DIALOG(dlg), GTK_RESPONSE_ACCEPT);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(dlg);
    gtk_file_chooser_set_select_multiple(fc, multi_ && mode == OPEN);
    if (!folder_.empty())
      gtk_file_chooser_set_current_folder(fc, folder_.c_str());
    if (mode == SAVE && !name_.empty())
      gtk_file_chooser_set_current_name(fc, name_.c_str());
    // Filters are added in the order of types_, so a filter's index in this vector is its type
    // index.
    std::vector<GtkFileFilter*> filters;
    for (const FileType& t : types_) {
      // The callback cannot capture, so each filter gets its own heap copy of the masks, deleted
      // by the destroy notify when the filter goes.
      GtkFileFilter* f = gtk_file_filter_new();
      gtk_file_filter_set_name(f, t.name.c_str());
      // Our own match, case-insensitive ("*.rtf" shows LETTER.RTF); GTK's patterns are not.
      gtk_file_filter_add_custom(
          f, GTK_FILE_FILTER_DISPLAY_NAME,
          [](const GtkFileFilterInfo* info, gpointer masks) {
            return gboolean(info->display_name &&
                            MatchesMasks(info->display_name, *static_cast<const String*>(masks)));
          },
          new String(t.masks), [](gpointer p) { delete static_cast<String*>(p); });
      gtk_file_chooser_add_filter(fc, f);
      filters.push_back(f);
    }
    if (active_type_ >= 0 && active_type_ < static_cast<int>(filters.size()))
      gtk_file_chooser_set_filter(fc, filters[active_type_]);
    // Each name is copied into files_ and then freed, and the list is freed after the loop.
    if (gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT) {
      GSList* names = gtk_file_chooser_get_filenames(fc);
      for (GSList* l = names; l; l = l->next) {
        files_.push_back(static_cast<const char*>(l->data));
        g_free(l->data);
      }
      g_slist_free(names);
      // The filter showing at accept becomes the active type; if none of ours matches, the
      // previous type stays.
      GtkFileFilter* chosen = gtk_file_chooser_get_filter(fc);
      for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen)
          active_type_ = static_cast<int>(i);
    }
    gtk_widget_destroy(dlg);
  }
  // On cancel or no selection, folder_ and active_type_ keep their old values.
  if (files_.empty())
    return false;
  // The active type's own extension wins over DefaultExt: for a type with extension "rtf", a saved
  // "letter" becomes "letter.rtf". An out-of-range active type falls back to default_ext_.
  String ext = active_type_ >= 0 && active_type_ < static_cast<int>(types_.size()) &&
                       !types_[active_type_].default_ext.empty()
                   ? types_[active_type_].default_ext
                   : default_ext_;
  if (mode == SAVE && !ext.empty()) {
    String& f = files_[0];
    gchar* base = g_path_get_basename(f.c_str());
    // Any dot in the basename counts as an extension, so "letter.txt" is left unchanged. Only the
    // first file is touched.
    if (!strchr(base, '.'))
      f += ext[0] == '.' ? ext : "." + ext;
    g_free(base);
  }
  // A chosen folder becomes the folder itself; otherwise it is the directory of the first chosen
  // file.
  if (mode == FOLDER) {
    folder_ = files_[0];
  } else {
    gchar* dir = g_path_get_dirname(files_[0].c_str());
    folder_ = dir;
    g_free(dir);
  }
  return true;
}

} // namespace quibo
