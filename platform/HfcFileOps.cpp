// Data transfer, unique names, moving, copying, exchanging, deleting and iterating.

#include "platform/HfcFileManager.h"
#include "platform/HfcFileNames.h"

#include "platform/HfcMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kPage = 4096;

// Links are not followed: a symbolic link counts as an object of its own, so a link to a directory
// fails the directory checks below.
OSErr Lstat(const std::string& path, struct stat* st) {
  return lstat(path.c_str(), st) == 0 ? kFsNoErr : HfcErrnoToOSErr(errno);
}

std::string Leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
// An object directly under the root keeps the slash: /a gives /, while /a/b gives /a.
std::string DirOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}
std::string Join(const std::string& dir, const std::string& name) { return dir == "/" ? "/" + name : dir + "/" + name; }

// Renames without ever replacing an existing object.
OSErr RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kFsNoErr;
  // Only these two errors can mean that the flag or the call is unsupported; any other, such as an
  // existing target, is the final answer.
  if (errno != EINVAL && errno != ENOSYS) return HfcErrnoToOSErr(errno);
  // A file system without the flag: look first (a narrow race, as on such systems elsewhere).
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return kFsErrDuplicateName;
  return rename(from.c_str(), to.c_str()) == 0 ? kFsNoErr : HfcErrnoToOSErr(errno);
}

// The new object's name: the given UTF-16 name, or the source's own when none is given.
OSErr TargetName(const std::string& source, size_t length, const uint16_t* name, std::string* out) {
  if (!name || length == 0) {
    *out = Leaf(source);
    return kFsNoErr;
  }
  if (length > 255 || !HfcUtf16ToUtf8(name, length, out)) return kFsErrBadName;
  // A slash, . or .. would let Join lead out of the destination directory, and a zero byte would
  // end the name early in the system calls.
  if (out->empty() || *out == "." || *out == ".." || out->find('/') != std::string::npos ||
      out->find('\0') != std::string::npos)
    return kFsErrBadName;
  return kFsNoErr;
}

// Checks shared by the moving routines: an existing object and a destination directory on its volume.
OSErr CheckMove(const FSRef* ref, const FSRef* destination, struct stat* object) {
  if (!ref || !destination || ref->path.empty() || destination->path.empty()) return kFsErrParam;
  if (const OSErr err = Lstat(ref->path, object)) return err;
  struct stat dir;
  if (const OSErr err = Lstat(destination->path, &dir)) return err;
  if (!S_ISDIR(dir.st_mode)) return kFsErrNotADirectory;
  if (dir.st_dev != object->st_dev) return kFsErrDifferentVolumes;
  return kFsNoErr;
}

// Adds only the owner's write bit, as from 0555 to 0755. Links are left out because chmod would
// change what they point to. A failed chmod is not reported; the removal that follows decides.
void MakeWritable(const std::string& path, const struct stat& st) {
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

// Works depth first, since rmdir takes only empty directories. The first failure ends the work at
// every level, and what was deleted by then stays deleted. A symbolic link is removed itself, not
// its target.
OSErr DeleteContents(const std::string& dirPath) {
  DIR* dir = opendir(dirPath.c_str());
  if (!dir) return HfcErrnoToOSErr(errno);
  OSErr result = kFsNoErr;
  while (dirent* entry = readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    const std::string path = Join(dirPath, entry->d_name);
    struct stat st;
    if ((result = Lstat(path, &st))) break;
    MakeWritable(path, st);  // a locked item is unlocked before it goes
    if (S_ISDIR(st.st_mode)) {
      if ((result = DeleteContents(path))) break;
      if (rmdir(path.c_str()) != 0) {
        result = HfcErrnoToOSErr(errno);
        break;
      }
    } else if (unlink(path.c_str()) != 0) {
      result = HfcErrnoToOSErr(errno);
      break;
    }
  }
  closedir(dir);
  return result;
}

// One Walk is shared by reference through all levels, so quit set deep down also ends the loops
// above it.
struct Walk {
  unsigned long maxLevels;
  bool wantName;
  IterateFilterProcPtr filter;
  void* data;
  bool quit = false;
};

// Calls the filter for a directory before its contents. Each level keeps its directory stream open
// during the descent, so depth costs descriptors. Links are not entered, which avoids link cycles.
OSErr IterateLevel(Walk& walk, const std::string& dirPath, unsigned long level) {
  DIR* dir = opendir(dirPath.c_str());
  if (!dir)  // a level that cannot be read is skipped
    return (errno == EACCES || errno == EPERM) ? kFsNoErr : HfcErrnoToOSErr(errno);
  OSErr result = kFsNoErr;
  while (!walk.quit) {
    // readdir returns null both at the end and on an error, and only errno tells them apart.
    errno = 0;
    dirent* entry = readdir(dir);
    if (!entry) {
      if (errno) result = HfcErrnoToOSErr(errno);
      break;
    }
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    FSRef ref{Join(dirPath, entry->d_name)};
    struct stat st;
    if (lstat(ref.path.c_str(), &st) != 0) continue;  // gone since it was listed
    FSCatalogInfo info;
    info.isDirectory = S_ISDIR(st.st_mode);
    info.nodeID = st.st_ino;
    info.dataLogicalSize = info.isDirectory ? 0 : uint64_t(st.st_size);
    info.mode = st.st_mode;
    HFSUniStr255 name;
    // A name that cannot be converted, say one that is not valid UTF-8, reaches the filter as
    // null; the entry is still reported.
    const bool haveName = walk.wantName && HfcUtf8ToUniStr(entry->d_name, &name);
    // info, ref and name are locals of this pass, so a filter that needs them later must copy
    // them.
    walk.quit = walk.filter(false, level, &info, &ref, haveName ? &name : nullptr, walk.data);
    // maxLevels 0 means no limit. With 1 only the container's own entries are seen (0 + 1 < 1 is
    // false); with 2 their direct children too.
    if (!walk.quit && info.isDirectory && (walk.maxLevels == 0 || level + 1 < walk.maxLevels)) {
      if ((result = IterateLevel(walk, ref.path, level + 1))) break;
    }
  }
  closedir(dir);
  return result;
}

OSErr CheckDirectory(const FSRef* ref) {
  if (!ref || ref->path.empty()) return kFsErrParam;
  struct stat st;
  if (const OSErr err = Lstat(ref->path, &st)) return err;
  return S_ISDIR(st.st_mode) ? kFsNoErr : kFsErrNotADirectory;
}

}  // namespace

// Rounds down to whole pages from one page up: 10000 gives 8192, while 1000 stays 1000 because
// rounding it would give 0.
size_t HfcForkTransferSize(size_t bufferSize) {
  return bufferSize >= kPage ? bufferSize - bufferSize % kPage : bufferSize;
}

OSErr FSCopyFork(int sourceFd, int destinationFd, void* buffer, size_t size) {
  if (!buffer || size == 0) return kFsErrParam;
  struct stat st;
  if (fstat(sourceFd, &st) != 0) return HfcErrnoToOSErr(errno);
  // Sizing the destination first drops an old tail when it was longer; rewinding both makes the
  // copy independent of where the descriptors stood.
  if (ftruncate(destinationFd, st.st_size) != 0 || lseek(sourceFd, 0, SEEK_SET) < 0 ||
      lseek(destinationFd, 0, SEEK_SET) < 0)
    return HfcErrnoToOSErr(errno);
  const size_t chunk = HfcForkTransferSize(size);
  for (;;) {
    const ssize_t got = read(sourceFd, buffer, chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return HfcErrnoToOSErr(errno);
    }
    if (got == 0) return kFsNoErr;  // end of the fork: the copy is complete
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(destinationFd, static_cast<char*>(buffer) + done, size_t(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return HfcErrnoToOSErr(errno);
      }
      done += put;
    }
  }
}

// The block can be larger or smaller than the request (1000 asks for 4096, 10000 for 8192), so
// callers must go by actualSize. It is released with HfcMemFree, as in FSCopyFile.
void* GetTempBuffer(size_t request, size_t* actualSize) {
  if (!actualSize) return nullptr;
  size_t size = request < kPage ? kPage : request - request % kPage;
  void* block = HfcMemAlloc(size);
  if (!block && size >= 2 * kPage) {
    // Fall back to what memory is left, less a reserve, in whole pages.
    const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const size_t available = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : 0;
    // With 100000 bytes available, 67232 remain after the reserve, which makes 16 pages or 65536
    // bytes.
    size = available > 32768 ? (available - 32768) - (available - 32768) % kPage : 0;
    if (size == 0) size = kPage;
    block = HfcMemAlloc(size);
  }
  *actualSize = block ? size : 0;
  return block;
}

// F_SETLK does not wait: a range held by another process fails at once. These locks belong to the
// process, so they do not keep its own threads apart, and closing any descriptor of the file drops
// them. A length of 0 reaches to the end of the file.
static OSErr LockRange(int fd, uint64_t length, uint64_t start, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = off_t(start);
  lock.l_len = off_t(length);
  if (off_t(start) < 0 || off_t(length) < 0) return kFsErrParam;
  return fcntl(fd, F_SETLK, &lock) == 0 ? kFsNoErr : HfcErrnoToOSErr(errno == EAGAIN ? EBUSY : errno);
}

OSErr FSLockRangeCompat(int fd, uint64_t length, uint64_t start) { return LockRange(fd, length, start, F_WRLCK); }
OSErr FSUnlockRangeCompat(int fd, uint64_t length, uint64_t start) { return LockRange(fd, length, start, F_UNLCK); }

// Tries the seed as eight hex digits, highest first, until neither directory has that name: 0x1A
// gives 0000001A. The name is only looked up, not reserved, so another process can still take it.
OSErr GenerateUniqueHFSUniStr(uint32_t* seed, const FSRef* directory1, const FSRef* directory2, HFSUniStr255* name) {
  if (!seed || !directory1 || !directory2 || !name) return kFsErrParam;
  static const char kHex[] = "0123456789ABCDEF";
  for (;;) {
    char text[9];
    for (int i = 0; i < 8; ++i) text[i] = kHex[(*seed >> (28 - 4 * i)) & 0xF];
    text[8] = 0;
    ++*seed;
    bool taken = false;
    for (const FSRef* dir : {directory1, directory2}) {
      struct stat st;
      const OSErr err = Lstat(Join(dir->path, text), &st);
      if (err == kFsNoErr)
        taken = true;
      else if (err != kFsErrNotFound)
        return err;
    }
    if (!taken) {
      HfcUtf8ToUniStr(text, name);
      return kFsNoErr;
    }
  }
}

OSErr FSMoveRenameObjectUnicode(const FSRef* ref, const FSRef* destination, size_t nameLength, const uint16_t* name,
                                uint32_t, FSRef* newRef) {
  if (!newRef) return kFsErrParam;
  // Set before the checks, so after a failure newRef still names the source, which has not moved.
  if (ref) *newRef = *ref;
  struct stat st;
  if (const OSErr err = CheckMove(ref, destination, &st)) return err;
  std::string target;
  if (const OSErr err = TargetName(ref->path, nameLength, name, &target)) return err;
  const std::string to = Join(destination->path, target);
  // Moving an object to where it already is counts as success; with RENAME_NOREPLACE it would fail
  // because the name exists.
  if (to == ref->path) return kFsNoErr;
  // One rename moves and renames at once, so there is no half-done state to roll back.
  if (const OSErr err = RenameNoReplace(ref->path, to)) return err;
  newRef->path = to;
  return kFsNoErr;
}

// References are paths, so both come back unchanged: the source's path then leads to the file that
// was at the destination, and the other way round.
OSErr FSExchangeObjectsCompat(const FSRef* source, const FSRef* destination, FSRef* newSource, FSRef* newDestination) {
  if (!newSource || !newDestination || !source || !destination) return kFsErrParam;
  *newSource = *source;
  *newDestination = *destination;
  struct stat a, b;
  if (const OSErr err = Lstat(source->path, &a)) return err;
  if (const OSErr err = Lstat(destination->path, &b)) return err;
  if (!S_ISREG(a.st_mode) || !S_ISREG(b.st_mode)) return kFsErrNotAFile;
  if (a.st_dev != b.st_dev) return kFsErrDifferentVolumes;
  if (renameat2(AT_FDCWD, source->path.c_str(), AT_FDCWD, destination->path.c_str(), RENAME_EXCHANGE) == 0)
    return kFsNoErr;
  if (errno != EINVAL && errno != ENOSYS) return HfcErrnoToOSErr(errno);
  // No atomic exchange on this file system: three renames through a free name, undone in
  // reverse order when a later one fails.
  FSRef dir{DirOf(source->path)};
  uint32_t seed = 'Tovk';
  HFSUniStr255 temp;
  if (const OSErr err = GenerateUniqueHFSUniStr(&seed, &dir, &dir, &temp)) return err;
  std::string tempName;
  HfcUtf16ToUtf8(temp.unicode, temp.length, &tempName);
  // Parking beside the source keeps the rename on one file system.
  const std::string parked = Join(dir.path, tempName);
  if (const OSErr err = RenameNoReplace(source->path, parked)) return err;
  if (rename(destination->path.c_str(), source->path.c_str()) != 0) {
    const OSErr err = HfcErrnoToOSErr(errno);
    rename(parked.c_str(), source->path.c_str());
    return err;
  }
  if (rename(parked.c_str(), destination->path.c_str()) != 0) {
    const OSErr err = HfcErrnoToOSErr(errno);
    // This order matters: the destination's file must leave the source path first, or the parked
    // file would be renamed over it.
    rename(source->path.c_str(), destination->path.c_str());
    rename(parked.c_str(), source->path.c_str());
    return err;
  }
  return kFsNoErr;
}

OSErr FSCopyFile(const FSRef* source, const FSRef* destination, size_t nameLength, const uint16_t* name, uint32_t,
                 FSRef* newRef) {
  if (!source || !destination || source->path.empty()) return kFsErrParam;
  struct stat st;
  if (const OSErr err = Lstat(source->path, &st)) return err;
  if (!S_ISREG(st.st_mode)) return kFsErrNotAFile;
  if (const OSErr err = CheckDirectory(destination)) return err;
  std::string target;
  if (const OSErr err = TargetName(source->path, nameLength, name, &target)) return err;
  const std::string to = Join(destination->path, target);
  const int in = open(source->path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return HfcErrnoToOSErr(errno);
  // O_EXCL refuses an existing target, even a link, so the unlink below removes just the file made
  // here. The mask drops set-user-ID and similar bits, and the umask narrows the mode further.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    const OSErr err = HfcErrnoToOSErr(errno);
    close(in);
    return err;
  }
  size_t size = 0;
  void* buffer = GetTempBuffer(1 << 20, &size);
  OSErr err = buffer ? FSCopyFork(in, out, buffer, size) : kFsErrNoMemory;
  HfcMemFree(buffer);
  // Some write errors show up only at close, so its result counts, but an earlier error is kept.
  if (close(out) != 0 && !err) err = HfcErrnoToOSErr(errno);
  close(in);
  if (err) {
    unlink(to.c_str());  // no half copy is left behind
    return err;
  }
  // The new reference designates the copy, under its given or kept name.
  if (newRef) newRef->path = to;
  return kFsNoErr;
}

OSErr FSMoveRename(const FSRef* source, const FSRef* destination, size_t nameLength, const uint16_t* name,
                   uint32_t hint, FSRef* newRef) {
  // A local reference leaves newRef untouched on failure and lets it be null, which
  // FSMoveRenameObjectUnicode does not accept.
  FSRef moved;
  const OSErr err = FSMoveRenameObjectUnicode(source, destination, nameLength, name, hint, &moved);
  if (!err && newRef) *newRef = moved;
  return err;
}

OSErr FSDeleteContainerContents(const FSRef* container) {
  if (const OSErr err = CheckDirectory(container)) return err;
  return DeleteContents(container->path);
}

OSErr FSDeleteContainer(const FSRef* container) {
  if (const OSErr err = FSDeleteContainerContents(container)) return err;
  struct stat st;
  if (Lstat(container->path, &st) == kFsNoErr) MakeWritable(container->path, st);
  return rmdir(container->path.c_str()) == 0 ? kFsNoErr : HfcErrnoToOSErr(errno);
}

OSErr FSIterateContainer(const FSRef* container, unsigned long maxLevels, bool wantName, IterateFilterProcPtr filter,
                         void* data) {
  if (!filter) return kFsErrParam;
  if (const OSErr err = CheckDirectory(container)) return err;
  Walk walk{maxLevels, wantName, filter, data};
  // The container itself is not passed to the filter; its entries are level 0.
  return IterateLevel(walk, container->path, 0);
}

// The list comes back complete or, on an error, empty. Entries are in the order readdir gives,
// which is not sorted.
OSErr FSGetDirectoryItems(const FSRef* container, std::vector<FSRef>* items, long* count, bool* containerChanged) {
  if (!items || !count || !containerChanged) return kFsErrParam;
  items->clear();
  *count = 0;
  *containerChanged = false;
  if (const OSErr err = CheckDirectory(container)) return err;
  DIR* dir = opendir(container->path.c_str());
  if (!dir) return HfcErrnoToOSErr(errno);
  OSErr result = kFsNoErr;
  for (;;) {
    errno = 0;
    dirent* entry = readdir(dir);
    if (!entry) {
      // At the normal end errno is still 0, so this relies on HfcErrnoToOSErr(0) giving kFsNoErr.
      result = HfcErrnoToOSErr(errno);
      break;
    }
    if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
      items->push_back(FSRef{Join(container->path, entry->d_name)});
  }
  closedir(dir);
  if (result) {
    items->clear();
    return result;
  }
  *count = long(items->size());
  return kFsNoErr;
}

// The working directory belongs to the whole process, so this changes how relative paths resolve
// in all threads.
OSErr FSSetDefault(const FSRef* newDefault, FSRef* oldDefault) {
  if (!newDefault || !oldDefault) return kFsErrParam;
  if (const OSErr err = CheckDirectory(newDefault)) return err;
  // With a null buffer getcwd allocates the text itself, hence the free below. It must run before
  // chdir, while the old directory is still current.
  char* current = getcwd(nullptr, 0);
  if (!current) return HfcErrnoToOSErr(errno);
  FSRef previous{current};
  std::free(current);
  if (chdir(newDefault->path.c_str()) != 0) return HfcErrnoToOSErr(errno);
  *oldDefault = previous;
  return kFsNoErr;
}

OSErr FSRestoreDefault(const FSRef* oldDefault) {
  if (!oldDefault) return kFsErrParam;
  if (const OSErr err = CheckDirectory(oldDefault)) return err;
  return chdir(oldDefault->path.c_str()) == 0 ? kFsNoErr : HfcErrnoToOSErr(errno);
}
