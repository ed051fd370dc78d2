// Writing files. A save keeps the file what the system knows it as, and a failure or a kill
// at any moment never loses both versions.
//
// A new file stands in for the old one where it can: a temporary file beside it gets the
// content, the old file's owner, group, mode, access ACL and extended attributes, is flushed
// to the disk (fsync) and renamed over the name; after a failure the old file stands as it
// was. Where a new file cannot stand in (the file has more than one link; its owner, group,
// ACL or attributes cannot be given to a new file; the folder takes no new file) the file is
// written in place, but never as the only copy: a whole copy of its old bytes is made and
// flushed first (beside it when the folder allows, else in the user's cache folder), then the
// file is written and flushed, then the copy removed. A copy left by a killed save is kept
// for the user (LeftoverSaveCopies names it).
//
// Attributes: the system's own labels (security.selinux, security.apparmor, security.SMACK64*,
// security.ima, security.evm) are the kernel's to give a new file; any other attribute that
// cannot be set on the new file (a security.* one that root set) sends the save in place.
// Attributes of the trusted.* space are invisible to an ordinary user: a save by one through
// a new file cannot see, and so cannot carry, them.
//
// A file that did not exist gets exactly what the kernel gives a file created there with
// mode 0666: the folder's default ACL where it has one, else 0666 less the umask.
//
// Other users: a symbolic link at the path is followed only as the kernel's protected-link
// rule would, and a regular file only as its protected-regular rule would: in a sticky folder
// that everyone may write, only a link or a file of this user or of the folder's owner (else
// kErrorOtherUsersFile). A link to nothing is written through: the file is made under the
// name it points to. Copies and temporary files of other users are never taken as ours nor
// removed, and the cache folder is used only when it is this user's own, shut to others.
// Temporary and copy names are made relative to the open folder, so a path as long as the
// system allows for the file itself can be saved.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <string_view>

namespace quibo {

// Whether SaveFile may replace a read-only file: only after the user said yes to that.
enum class ReadOnlyTarget { kRefuse, kReplace };

struct SaveOptions {
  ReadOnlyTarget read_only = ReadOnlyTarget::kRefuse;
  // Whether a file that must be written in place is written when no copy of its old bytes
  // could be made anywhere: only after the user said yes to that (else kErrorNoSaveCopy).
  bool in_place_without_copy = false;
  // A file of the program's own that another user may have linked to one of the user's
  // files (the window state): written only as a new file under its name, never through a
  // link: a symbolic link there refuses the save (ELOOP), other hard links are cut.
  bool own_name_only = false;
};

// The error of a save that would have written a file in place with no copy of its old bytes.
constexpr int kErrorNoSaveCopy = -1;
// The error of a save refused because the file, or the link at its name, belongs to another
// user in a sticky folder that everyone may write (who may have put it there to read what
// is written into it).
constexpr int kErrorOtherUsersFile = -2;

// Writes data as the new content of path (see above); false when it could not, and then
// *error (when given) holds why, as an errno value (EACCES for a refused read-only file),
// kErrorNoSaveCopy or kErrorOtherUsersFile. A read-only file of this user that must be
// written in place (ReadOnlyTarget::kReplace) gets its owner's write bit for the write and
// its mode back after it. Temporary files of earlier saves of the same file by this user (the
// program ended half-way) are removed.
bool SaveFile(const String& path, std::string_view data, const SaveOptions& options = {},
              int* error = nullptr);

// Whether SaveFile with ReadOnlyTarget::kReplace can write the read-only file at path: this
// user owns it (and may give himself the write bit) or may change any file.
bool MayReplaceReadOnlyFile(const String& path);

// Removes what killed saves of the file at path left of their temporary files: regular
// files of this user with the temporary name of that file.
void RemoveLeftoverTemporaries(const String& path);

// The copies of the file at path that killed in-place saves of this user left (beside the
// file or in the user's cache folder), as paths; each holds the file's whole content before
// that save. Only regular files of this user with no other link count: what another user
// put there under such a name is neither named nor ever removed.
Vector<String> LeftoverSaveCopies(const String& path);

// What the user may do with a copy LeftoverSaveCopies named, which then is no longer named:
// - RestoreSaveCopy writes the copy's bytes as the file's content (as SaveFile does) and
//   removes the copy; the bytes the file held are kept first as a file of their own
//   ("NAME (as an unfinished save left it).EXT" beside the file, or in the cache folder),
//   whose path *kept gets (empty when there was no file), for the caller to remove once the
//   user saved. False (with *error as SaveFile's) leaves the file and the copy as they were.
// - KeepSaveCopy gives the copy a name of its own where it is, "NAME (before an unfinished
//   save).EXT" (numbered when taken), and answers it; empty when it could not.
bool RestoreSaveCopy(const String& path, const String& copy, String* kept, int* error = nullptr);
String KeepSaveCopy(const String& path, const String& copy);

// Appends data to path (created when missing) under an exclusive lock of the file, so
// that several processes appending at once do not mix their lines.
bool AppendToLockedFile(const String& path, std::string_view data);

} // namespace quibo
