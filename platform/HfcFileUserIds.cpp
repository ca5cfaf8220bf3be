// User and group IDs and names, from the system's user and group database.

#include "platform/HfcFileManager.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Large enough for the usual entry; the lookups grow it while the system asks for more.
constexpr size_t kInitialBuffer = 1024;
constexpr size_t kMaxBuffer = size_t(1) << 20;

// Runs one reentrant lookup (getpwuid_r and its kin) with a buffer that grows on ERANGE.
// Answers the status, and the entry's name or ID through `take`.
template <typename Entry, typename Lookup, typename Take>
OSErr LookUp(Lookup lookup, Take take) {
  std::vector<char> buffer(kInitialBuffer);
  for (;;) {
    Entry entry;
    Entry* found = nullptr;
    const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < kMaxBuffer) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // No entry is not an error of the lookup: ENOENT and its kin, or no error and no entry.
    if (!found && (error == 0 || error == ENOENT || error == ESRCH || error == EBADF || error == EPERM))
      return kFsErrNotFound;
    if (error != 0) return HfcErrnoToOSErr(error);
    return take(*found);
  }
}

OSErr PutName(const char* text, Str31 name) {
  const size_t length = std::strlen(text);
  if (length > 31) return kFsErrBadName;
  name[0] = static_cast<unsigned char>(length);
  std::memcpy(name + 1, text, length);
  return kFsNoErr;
}

bool VolumeMounted(FSVolumeRefNum volume) { return FSGetVInfo(volume, nullptr, nullptr, nullptr) == kFsNoErr; }

}  // namespace

OSErr FSMapID(FSVolumeRefNum volume, long ugID, int16_t objType, Str31 name) {
  if (!name || (objType != kFsOwnerID2Name && objType != kFsGroupID2Name)) return kFsErrParam;
  name[0] = 0;
  if (!VolumeMounted(volume)) return kFsErrNoSuchVolume;
  // IDs are 32-bit unsigned here; anything else names no one.
  if (ugID < 0 || uint64_t(ugID) > UINT32_MAX) return kFsErrNotFound;
  if (objType == kFsOwnerID2Name) {
    const auto uid = uid_t(ugID);
    return LookUp<passwd>([uid](passwd* e, char* b, size_t n, passwd** r) { return getpwuid_r(uid, e, b, n, r); },
                          [name](const passwd& e) { return PutName(e.pw_name, name); });
  }
  const auto gid = gid_t(ugID);
  return LookUp<group>([gid](group* e, char* b, size_t n, group** r) { return getgrgid_r(gid, e, b, n, r); },
                       [name](const group& e) { return PutName(e.gr_name, name); });
}

OSErr FSMapName(FSVolumeRefNum volume, const unsigned char* name, int16_t objType, long* ugID) {
  if (!name || !ugID || (objType != kFsOwnerName2ID && objType != kFsGroupName2ID)) return kFsErrParam;
  if (!VolumeMounted(volume)) return kFsErrNoSuchVolume;
  const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  // A name with a zero byte in it would look up only its first part.
  if (text.empty() || text.find('\0') != std::string::npos) return kFsErrNotFound;
  if (objType == kFsOwnerName2ID) {
    return LookUp<passwd>(
        [&text](passwd* e, char* b, size_t n, passwd** r) { return getpwnam_r(text.c_str(), e, b, n, r); },
        [ugID](const passwd& e) {
          *ugID = long(e.pw_uid);
          return kFsNoErr;
        });
  }
  return LookUp<group>([&text](group* e, char* b, size_t n, group** r) { return getgrnam_r(text.c_str(), e, b, n, r); },
                       [ugID](const group& e) {
                         *ugID = long(e.gr_gid);
                         return kFsNoErr;
                       });
}
