// References, single objects and volumes.

#include "platform/HfcFileManager.h"
#include "platform/HfcFileNames.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Several errno values share one code, so the mapping cannot be reversed: ENOTEMPTY and EBUSY both
// become kFsErrBusy. Values without a case become kFsErrIo. Since 0 means success, pass errno
// straight after the failing call, before another call can change it.
OSErr HfcErrnoToOSErr(int error) {
  switch (error) {
    case 0: return kFsNoErr;
    case ENOENT: return kFsErrNotFound;
    case EEXIST: return kFsErrDuplicateName;
    case ENOTEMPTY: return kFsErrBusy;
    case EBUSY: return kFsErrBusy;
    case EACCES:
    case EPERM: return kFsErrAccessDenied;
    case EXDEV: return kFsErrDifferentVolumes;
    case ENOTDIR: return kFsErrNotADirectory;
    case EISDIR: return kFsErrNotAFile;
    case EROFS: return kFsErrVolumeLockedSoftware;
    case ENOSPC: return kFsErrDiskFull;
    case ENAMETOOLONG: return kFsErrBadName;
    case ENOMEM: return kFsErrNoMemory;
    case EINVAL:
    case EBADF: return kFsErrParam;
    default: return kFsErrIo;
  }
}

namespace {

// The functions below call this before they use ref, so its null and empty checks cover their
// later reads of ref->path. lstat describes a symbolic link at the end of the path itself, not its
// target.
OSErr StatRef(const FSRef* ref, struct stat* st) {
  if (!ref || ref->path.empty()) return kFsErrParam;
  return lstat(ref->path.c_str(), st) == 0 ? kFsNoErr : HfcErrnoToOSErr(errno);
}

}  // namespace

// Stores the absolute path with links, "." and ".." resolved and no trailing slash, so the object
// must exist. FSGetParentRef and FSGetFileDirName cut at the last slash and depend on this form.
OSErr FSPathMakeRef(const char* path, FSRef* ref, bool* isDirectory) {
  if (!path || !ref) return kFsErrParam;
  // With a null buffer realpath allocates the result itself, which is why it is released with free
  // once copied.
  char* resolved = realpath(path, nullptr);
  if (!resolved) return HfcErrnoToOSErr(errno);
  ref->path = resolved;
  std::free(resolved);
  if (isDirectory) {
    struct stat st;
    *isDirectory = stat(ref->path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return kFsNoErr;
}

OSErr FSRefMakePath(const FSRef* ref, char* path, size_t size) {
  if (!ref || !path || size == 0) return kFsErrParam;
  // The terminating zero counts too: "/tmp" needs 5 bytes, and with size 4 the call fails and
  // leaves the buffer untouched.
  if (ref->path.size() + 1 > size) return kFsErrBadName;
  std::memcpy(path, ref->path.c_str(), ref->path.size() + 1);
  return kFsNoErr;
}

bool FSRefValid(const FSRef* ref) {
  struct stat st;
  return StatRef(ref, &st) == kFsNoErr;
}

OSErr FileRefNumGetFSRef(int fd, FSRef* ref) {
  if (!ref) return kFsErrParam;
  // A closed or negative descriptor is caught here and reported as kFsErrParam; the path lookup
  // below would report it as not found.
  if (fcntl(fd, F_GETFD) < 0) return kFsErrParam;
  // The entry under /proc/self/fd is a link to the open file, and realpath follows it to the
  // file's path.
  return FSPathMakeRef(("/proc/self/fd/" + std::to_string(fd)).c_str(), ref, nullptr);
}

OSErr FSGetParentRef(const FSRef* ref, FSRef* parent) {
  if (!parent) return kFsErrParam;
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  // The root has no parent: the call succeeds with an empty path. StatRef refuses that reference
  // with kFsErrParam, so code climbing towards the root must test for the empty path.
  if (ref->path == "/") {
    parent->path.clear();
    return kFsNoErr;
  }
  const size_t slash = ref->path.find_last_of('/');
  // For "/usr" the slash is at 0 and substr would give the empty path that means "no parent",
  // hence the explicit "/". "/usr/lib" gives "/usr".
  parent->path = slash == 0 ? "/" : ref->path.substr(0, slash);
  return kFsNoErr;
}

OSErr FSGetFileDirName(const FSRef* ref, HFSUniStr255* name) {
  if (!name) return kFsErrParam;
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  // The root is its own name, because nothing follows its slash. "/usr/lib" gives "lib".
  const std::string leaf = ref->path == "/" ? "/" : ref->path.substr(ref->path.find_last_of('/') + 1);
  return HfcUtf8ToUniStr(leaf, name) ? kFsNoErr : kFsErrBadName;
}

OSErr FSGetNodeID(const FSRef* ref, long* nodeID, bool* isDirectory) {
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  // An inode number is unique only within its file system; pair it with the volume from
  // FSGetVRefNum to identify an object.
  if (nodeID) *nodeID = long(st.st_ino);
  if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
  return kFsNoErr;
}

OSErr FSGetUserPrivilegesPermissions(const FSRef* ref, unsigned char* privileges, uint32_t permissions[4]) {
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  if (privileges) {
    // access asks the kernel with the process's real user and group IDs, so the bits describe the
    // caller and not the mode word. Readable and writable but not executable gives 0x01 | 0x02 =
    // 3.
    const char* p = ref->path.c_str();
    *privileges = static_cast<unsigned char>((access(p, R_OK) == 0 ? 0x01 : 0) | (access(p, W_OK) == 0 ? 0x02 : 0) |
                                             (access(p, X_OK) == 0 ? 0x04 : 0));
  }
  if (permissions) {
    permissions[0] = st.st_uid;
    permissions[1] = st.st_gid;
    permissions[2] = st.st_mode;
    permissions[3] = 0;
  }
  return kFsNoErr;
}

OSErr FSGetForkSizes(const FSRef* ref, uint64_t* dataSize, uint64_t* resourceSize) {
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  // Directories are refused here, while FSGetTotalForkSizes accepts them and reports zeros.
  if (S_ISDIR(st.st_mode)) return kFsErrNotAFile;
  if (dataSize) *dataSize = uint64_t(st.st_size);
  if (resourceSize) *resourceSize = 0;
  return kFsNoErr;
}

OSErr FSGetTotalForkSizes(const FSRef* ref, uint64_t* logicalSize, uint64_t* physicalSize, unsigned* forkCount) {
  // The outputs are cleared before the first check, so they hold zeros after a failure and for a
  // directory.
  if (logicalSize) *logicalSize = 0;
  if (physicalSize) *physicalSize = 0;
  if (forkCount) *forkCount = 0;
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  if (S_ISDIR(st.st_mode)) return kFsNoErr;  // a directory has no forks
  if (logicalSize) *logicalSize = uint64_t(st.st_size);
  // st_blocks counts 512-byte units whatever block size the file system uses: 8 units are 4096
  // bytes, even for a file of one byte. A sparse file can have a physical size below its logical
  // one.
  if (physicalSize) *physicalSize = uint64_t(st.st_blocks) * 512;
  if (forkCount) *forkCount = 1;
  return kFsNoErr;
}

OSErr FSCheckLock(const FSRef* ref) {
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  // Locked means that nobody has a write bit: mode 0444 is locked, 0644 is not, even for a caller
  // who may not write. This test comes first, so such a file on a read-only volume reports
  // kFsErrFileLocked.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return kFsErrFileLocked;
  struct statvfs vfs;
  // If statvfs itself fails, the volume counts as not locked.
  if (statvfs(ref->path.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)) return kFsErrVolumeLockedSoftware;
  return kFsNoErr;
}

OSErr FSBumpDate(const FSRef* ref) {
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_nsec = 0;  // dates are kept to the second
  // A file already modified in the current second gets the next one, so that its date changes: at
  // 100.7 with a stored time of 100, the new time is 101.
  if (now.tv_sec == st.st_mtim.tv_sec) ++now.tv_sec;
  // The first entry is the access time, which UTIME_OMIT leaves alone; only the modification time
  // is written.
  const timespec times[2] = {{0, UTIME_OMIT}, now};
  // As before: a date that cannot be written is no failure of the caller's operation.
  utimensat(AT_FDCWD, ref->path.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return kFsNoErr;
}

// A volume is identified by its device number, the same value FindMountPoint looks for in the
// mount list.
OSErr FSGetVRefNum(const FSRef* ref, FSVolumeRefNum* volume) {
  if (!volume) return kFsErrParam;
  struct stat st;
  if (const OSErr err = StatRef(ref, &st)) return err;
  *volume = st.st_dev;
  return kFsNoErr;
}

namespace {

// Mount points in the order the system lists them, with their device numbers. Escaped
// characters (\040 for a space) are decoded.
std::vector<std::pair<dev_t, std::string>> MountPoints() {
  std::vector<std::pair<dev_t, std::string>> mounts;
  FILE* f = std::fopen("/proc/self/mountinfo", "r");
  // An unreadable list gives no mounts, which FSGetVInfo and FSGetVolFileSystemID then report as
  // kFsErrNoSuchVolume.
  if (!f) return mounts;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    unsigned major = 0, minor = 0;
    char point[4096];
    // The starred fields are skipped, so a good line converts exactly three values: major, minor
    // and mount point. The width 4095 leaves room for the zero in point.
    if (std::sscanf(line, "%*d %*d %u:%u %*s %4095s", &major, &minor, point) != 3) continue;
    std::string decoded;
    for (size_t i = 0; point[i]; ++i) {
      // The three digits are octal: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space. The tests for
      // three more characters keep the reads inside the string, and i skips the digits.
      if (point[i] == '\\' && point[i + 1] && point[i + 2] && point[i + 3]) {
        decoded += char((point[i + 1] - '0') * 64 + (point[i + 2] - '0') * 8 + (point[i + 3] - '0'));
        i += 3;
      } else {
        decoded += point[i];
      }
    }
    mounts.emplace_back(makedev(major, minor), decoded);
  }
  std::fclose(f);
  return mounts;
}

}  // namespace

namespace {

// The mount point of a mounted volume; false when no mount point this process can reach holds it.
bool FindMountPoint(FSVolumeRefNum volume, std::string* mountPoint) {
  for (const auto& [dev, point] : MountPoints()) {
    struct stat st;
    // The path is checked again with stat because a later mount can cover the same directory; the
    // path then leads to another device. The first entry that passes wins.
    if (dev != volume || stat(point.c_str(), &st) != 0 || st.st_dev != volume) continue;
    *mountPoint = point;
    return true;
  }
  return false;
}

}  // namespace

// Each output may be null; with all three null the call only tests whether the volume is mounted.
// The name is the last part of the mount point, not a label stored on the volume.
OSErr FSGetVInfo(FSVolumeRefNum volume, HFSUniStr255* name, uint64_t* freeBytes, uint64_t* totalBytes) {
  std::string point;
  if (!FindMountPoint(volume, &point)) return kFsErrNoSuchVolume;
  if (name) {
    const std::string leaf = point == "/" ? "/" : point.substr(point.find_last_of('/') + 1);
    if (!HfcUtf8ToUniStr(leaf, name)) return kFsErrBadName;
  }
  if (freeBytes || totalBytes) {
    struct statvfs vfs;
    if (statvfs(point.c_str(), &vfs) != 0) return HfcErrnoToOSErr(errno);
    // f_bavail leaves out blocks reserved for privileged users. Both counts are in units of
    // f_frsize: 1000 blocks of 4096 bytes are 4096000 bytes.
    if (freeBytes) *freeBytes = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    if (totalBytes) *totalBytes = uint64_t(vfs.f_blocks) * vfs.f_frsize;
  }
  return kFsNoErr;
}

OSErr FSGetVolFileSystemID(FSVolumeRefNum volume, uint32_t* fileSystemID, uint16_t* signature) {
  std::string point;
  if (!FindMountPoint(volume, &point)) return kFsErrNoSuchVolume;
  struct statfs fs;
  if (statfs(point.c_str(), &fs) != 0) return HfcErrnoToOSErr(errno);
  // f_type is a signed word on some systems: its bits are the magic.
  const auto magic = uint32_t(uint64_t(fs.f_type));
  if (fileSystemID) *fileSystemID = magic;
  // The signature has only 16 bits, so a larger magic gives 0 instead of a cut value: 0xEF53 is
  // kept, 0x12345678 becomes 0.
  if (signature) *signature = magic <= 0xFFFF ? uint16_t(magic) : 0;
  return kFsNoErr;
}

OSErr FSGetMountedVolumes(std::vector<FSRef>* volumes, long* count) {
  if (!volumes || !count) return kFsErrParam;
  volumes->clear();
  *count = 0;
  // There is one entry for each reachable mount point, in system order. A device mounted in two
  // places appears twice, so the count is not a count of devices.
  for (const auto& entry : MountPoints()) {
    FSRef ref;
    if (FSPathMakeRef(entry.second.c_str(), &ref, nullptr) != kFsNoErr)
      continue;  // a mount point this process cannot reach is no volume it can use
    volumes->push_back(ref);
  }
  *count = long(volumes->size());
  return kFsNoErr;
}

// No Finder information, file IDs, volume parameter records or AFP access rights here.
OSErr FSGetFinderInfo(const FSRef*, void*, void*, bool*) { return kFsErrParam; }
// Like the function above, those from here on leave their outputs unwritten and return the code
// also used for bad arguments, so a caller cannot tell the two cases apart.
OSErr FSSetFinderInfo(const FSRef*, const void*, const void*) { return kFsErrParam; }
OSErr FSChangeCreatorType(const FSRef*, uint32_t, uint32_t) { return kFsErrParam; }
OSErr FSChangeFinderFlags(const FSRef*, bool, uint16_t) { return kFsErrParam; }
OSErr FSCreateFileIDRef(const FSRef*, uint32_t*) { return kFsErrParam; }
OSErr FSResolveFileIDRef(FSVolumeRefNum, uint32_t, FSRef*) { return kFsErrParam; }
OSErr FSGetVolParms(FSVolumeRefNum, size_t, void*, size_t*) { return kFsErrParam; }
OSErr FSGetDirAccess(const FSRef*, long*, long*, long*) { return kFsErrParam; }
OSErr FSSetDirAccess(const FSRef*, long, long, long) { return kFsErrParam; }
OSErr FSPathMakeSpec(const char*, FSSpec*, bool*) { return kFsErrParam; }
OSErr FSSpecMakePath(const FSSpec*, char*, size_t) { return kFsErrParam; }
OSErr FSRefMakeFSSpec(const FSRef*, FSSpec*) { return kFsErrParam; }
OSErr FSMakeFSRef(FSVolumeRefNum, long, const unsigned char*, FSRef*) { return kFsErrParam; }
OSErr FSMakePath(FSVolumeRefNum, long, const unsigned char*, char*, size_t) { return kFsErrParam; }
OSErr FSGetVolMountInfoSize(FSVolumeRefNum, size_t*) { return kFsErrParam; }
OSErr FSGetVolMountInfo(FSVolumeRefNum, void*) { return kFsErrParam; }
OSErr FSVolumeMount_(const void*, FSVolumeRefNum*) { return kFsErrParam; }
OSErr FSSetInvisible(const FSRef*) { return kFsErrParam; }
OSErr FSClearInvisible(const FSRef*) { return kFsErrParam; }
OSErr FSSetNameLocked(const FSRef*) { return kFsErrParam; }
OSErr FSClearNameLocked(const FSRef*) { return kFsErrParam; }
OSErr FSSetIsStationery(const FSRef*) { return kFsErrParam; }
OSErr FSClearIsStationery(const FSRef*) { return kFsErrParam; }
OSErr FSSetHasCustomIcon(const FSRef*) { return kFsErrParam; }
OSErr FSClearHasCustomIcon(const FSRef*) { return kFsErrParam; }
OSErr FSClearHasBeenInited(const FSRef*) { return kFsErrParam; }
OSErr FSCopyFileMgrAttributes(const FSRef*, const FSRef*, bool) { return kFsErrParam; }
