// Files and folders.
//
// SaveFile never destroys the previous file: it writes a temporary file beside the
// target, flushes it to the disk (fsync), then renames it over the target, so after a
// failure at any step the old file stands as it was. Only when the folder refuses the
// temporary file but the file itself may be written does it write the file in place.
#pragma once

#include "platform/core/containers.h"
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
// Whether SaveFile may replace a read-only file: only after the user said yes to that.
enum class ReadOnlyTarget { kRefuse, kReplace };

// Writes data as the new content of path (see above); false when it could not, and then
// *error (when given) holds why, as an errno value (EACCES for a refused read-only file).
// After a failure the old file is unchanged, except when it was being written in place:
// then it may be cut short. A new file gets the usual permissions (0666 less the umask),
// a replaced one keeps its own. Temporary files that an earlier save of the same file
// left behind (the program ended half-way) are removed.
bool SaveFile(const String& path, std::string_view data, ReadOnlyTarget read_only = ReadOnlyTarget::kRefuse,
              int* error = nullptr);
// The system's text for an errno value ("No such file or directory").
String ErrorText(int error);
// Appends data to path (created when missing) under an exclusive lock of the file, so
// that several processes appending at once do not mix their lines.
bool AppendToLockedFile(const String& path, std::string_view data);

bool FileExists(const String& path);      // a regular file (or a link to one)
bool DirectoryExists(const String& path); // a folder (or a link to one)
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
