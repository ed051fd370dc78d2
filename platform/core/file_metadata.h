// What a file is to the system beyond its bytes: its owner, group, mode, access ACL and
// extended attributes. A save reads them from the old file and gives them to the new one
// that is to stand in for it.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"

#include <optional>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace quibo {

struct FileMetadata {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0; // the permission bits, 07777
  // Every extended attribute by name, the access ACL ("system.posix_acl_access") among them.
  Vector<std::pair<String, String>> attributes;
};

// The name under which the kernel keeps a file's access ACL.
constexpr std::string_view kAccessAclAttribute = "system.posix_acl_access";

// The metadata of an open file; nothing when its attributes cannot be read.
std::optional<FileMetadata> ReadFileMetadata(int fd);

// Gives the open file fd (a new file of this process) the owner, group, mode and attributes;
// false when one of them cannot be carried, and then fd may hold some of them. The system's
// own labels (security.selinux, security.apparmor, security.SMACK64*, security.ima,
// security.evm) may be refused: the system labels the new file itself. Any other attribute
// refused (a security.* one that only root may set) answers false. Attributes of the
// trusted.* space are read and carried only by a privileged process: an ordinary user's
// process never sees them.
bool GiveFileMetadata(int fd, const FileMetadata& metadata);

// The mode a file of this mode and access ACL (its "system.posix_acl_access" value; empty
// for none) may have without the ACL: the group bits are the owning group's own entry
// limited by the mask, never the mask alone, so no access widens.
mode_t ModeWithoutAcl(mode_t mode, std::string_view acl);

} // namespace quibo
