#include "platform/core/file_metadata.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quibo {

namespace {

// The value of one attribute; nothing when it vanished meanwhile (or could not be read, *failed).
std::optional<String> ReadAttribute(int fd, const char* name, bool* failed) {
  for (int tries = 0; tries < 8; ++tries) {
    ssize_t size = fgetxattr(fd, name, nullptr, 0);
    if (size < 0)
      break;
    String value(static_cast<size_t>(size), '\0');
    ssize_t got = fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      return value;
    }
    if (errno != ERANGE) // ERANGE: it grew since its size was asked
      break;
  }
  *failed = errno != ENODATA;
  return std::nullopt;
}

// The names of the file's attributes, NUL after each; nothing when they cannot be listed.
std::optional<String> ListAttributes(int fd) {
  for (int tries = 0; tries < 8; ++tries) {
    ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0)
      return errno == ENOTSUP ? std::optional<String>(String()) : std::nullopt;
    String names(static_cast<size_t>(size), '\0');
    ssize_t got = flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<size_t>(got));
      return names;
    }
    if (errno != ERANGE)
      return std::nullopt;
  }
  return std::nullopt;
}

unsigned Little16(const unsigned char* p) { return p[0] | unsigned(p[1]) << 8; }

// The labels the system itself gives every new file (a security module's, the integrity
// measurement's), which a process may be refused to set.
bool IsSystemLabel(std::string_view name) {
  return name == "security.selinux" || name == "security.apparmor" || name.starts_with("security.SMACK64") ||
         name == "security.ima" || name == "security.evm";
}

} // namespace

std::optional<FileMetadata> ReadFileMetadata(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0)
    return std::nullopt;
  FileMetadata m;
  m.owner = st.st_uid;
  m.group = st.st_gid;
  m.mode = st.st_mode & 07777;
  std::optional<String> names = ListAttributes(fd);
  if (!names)
    return std::nullopt;
  for (size_t at = 0; at < names->size();) {
    size_t end = names->find('\0', at);
    if (end == String::npos)
      end = names->size();
    String name = names->substr(at, end - at);
    at = end + 1;
    if (name.empty())
      continue;
    bool failed = false;
    std::optional<String> value = ReadAttribute(fd, name.c_str(), &failed);
    if (failed)
      return std::nullopt;
    if (value)
      m.attributes.emplace_back(std::move(name), std::move(*value));
  }
  return m;
}

mode_t ModeWithoutAcl(mode_t mode, std::string_view acl) {
  // A version word, then entries of a 16-bit tag, 16-bit permissions and a 32-bit id.
  constexpr unsigned kGroupObj = 0x04, kMask = 0x10;
  constexpr size_t kHeader = 4, kEntry = 8;
  if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0)
    return mode;
  unsigned group = 7, mask = 7;
  bool has_group = false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(acl.data());
  for (size_t at = kHeader; at < acl.size(); at += kEntry) {
    unsigned tag = Little16(bytes + at), perm = Little16(bytes + at + 2) & 7;
    if (tag == kGroupObj) {
      group = perm;
      has_group = true;
    } else if (tag == kMask) {
      mask = perm;
    }
  }
  if (!has_group)
    return mode;
  return (mode & ~mode_t(070)) | mode_t((group & mask) << 3);
}

bool GiveFileMetadata(int fd, const FileMetadata& m) {
  struct stat now;
  if (fstat(fd, &now) != 0)
    return false;
  // A member of the group may give it; only a privileged process another owner.
  if ((now.st_uid != m.owner || now.st_gid != m.group) &&
      fchown(fd, now.st_uid != m.owner ? m.owner : uid_t(-1), now.st_gid != m.group ? m.group : gid_t(-1)) !=
          0)
    return false;
  std::optional<std::string_view> acl;
  for (const auto& [name, value] : m.attributes)
    if (name == kAccessAclAttribute)
      acl = value;
  // A new file may have taken the folder's default ACL, which the old one did not have.
  if (!acl && fremovexattr(fd, kAccessAclAttribute.data()) != 0 && errno != ENODATA && errno != ENOTSUP)
    return false;
  // After the owner, which clears the set-id bits; the ACL then sets the group bits to its
  // mask.
  if (fchmod(fd, ModeWithoutAcl(m.mode, acl.value_or(std::string_view()))) != 0)
    return false;
  for (const auto& [name, value] : m.attributes)
    if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0 && !IsSystemLabel(name))
      return false;
  return true;
}

} // namespace quibo
