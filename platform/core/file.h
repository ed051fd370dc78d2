// Files and folders. Saving a file (SaveFile) is file_save.h.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/file_save.h"
#include "platform/core/text.h"

#include <climits>
#include <optional>
#include <string_view>

namespace quibo {

// What tells one state of a file from another: which file it is (device and inode), its
// size and when it was last written.
struct FileStamp {
  qword device = 0, inode = 0;
  int64 size = 0;
  int64 modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file (or of the one a link names); nothing when there is none.
std::optional<FileStamp> GetFileStamp(const String& path);

// The whole file; nothing when it cannot be read, is not a regular file or is larger
// than max_size bytes, and then *error (when given) holds why, as an errno value (EISDIR
// for a folder, EINVAL for another kind of file that is not a regular one, EFBIG over
// max_size). *stamp (when given) is the stamp of the file read.
std::optional<String> LoadFile(const String& path, int64 max_size = INT_MAX, int* error = nullptr,
                               FileStamp* stamp = nullptr);

// A file the user protected: one this process may not write, or whose mode lets nobody
// write it (which root could, but the owner meant otherwise).
bool IsReadOnlyFile(const String& path);
// The system's text for an errno value ("No such file or directory"), or for
// kErrorNoSaveCopy and kErrorOtherUsersFile.
String ErrorText(int error);

bool FileExists(const String& path);      // a regular file (or a link to one)
bool DirectoryExists(const String& path); // a folder (or a link to one)
// Whether two paths name one file: the same device and inode, or, where either names none,
// the same full path.
bool IsSameFile(const String& a, const String& b);
// Size in bytes, -1 when there is no such file.
int64 GetFileLength(const String& path);
bool DeleteFile(const String& path);
// Removes a folder with everything in it (links are removed, not followed).
bool DeleteFolderDeep(const String& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool RealizeDirectory(const String& path);
// Names of the entries of a folder ("." and ".." left out), sorted.
Vector<String> ListFolder(const String& path);

// The path as the user is shown it (window titles, questions, messages): GLib's display
// name, which is the path itself when it is UTF-8 and has U+FFFD for bytes that are not.
String DisplayFileName(const String& path);

// Path pieces. Folders are separated by '/'.
String GetFileFolder(std::string_view path); // "/a/b/c.txt" -> "/a/b"
String GetFileName(std::string_view path);   // "/a/b/c.txt" -> "c.txt"
String GetFileTitle(std::string_view path);  // "/a/b/c.txt" -> "c"
String GetFileExt(std::string_view path);    // "/a/b/c.txt" -> ".txt" ("" when none)
// GetFileExt lower-cased: "/a/B.TXT" -> ".txt".
String LowerExtension(std::string_view path);
String AppendFileName(std::string_view folder, std::string_view name);
bool IsFullPath(std::string_view path);
// path made absolute against the current folder (not resolving links).
String GetFullPath(std::string_view path);

String GetExeFilePath();
String GetExeFolder();
String GetCurrentFolder();
String GetHomeFolder();
// $TMPDIR or /tmp.
String GetTempFolder();
// A folder of this process's own (mode 0700) inside the temporary folder, created on
// first use and removed with its content when the program ends normally.
String GetPrivateTempFolder();
// The per-user configuration folder of the program: $XDG_CONFIG_HOME/quibo or
// ~/.config/quibo; created on first use.
String GetConfigFolder();
// The first folder of the list that holds a regular file called name, joined with
// name; empty when none does. Relative folders count from the current folder.
String FindFileInFolders(std::string_view name, const Vector<String>& folders);

} // namespace quibo
