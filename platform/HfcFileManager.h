#pragma once
// File-system routines of the framework over path-based calls. A reference (FSRef) is the
// object's canonical absolute path; a volume is the device number of the file system holding it.
// Every routine answers a 16-bit status: 0 for success, else one of the codes below (system
// errors are mapped to the nearest of them). Routines whose subject this system does not have
// (file specifications, Finder information, file IDs, volume mount records, AFP access) answer
// kFsErrParam, as for a volume that lacks a required capability. Any thread, but the default
// directory is the process's working directory.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

using OSErr = int16_t;

constexpr OSErr kFsNoErr = 0;
constexpr OSErr kFsErrDiskFull = -34;
constexpr OSErr kFsErrNoSuchVolume = -35;
constexpr OSErr kFsErrIo = -36;
constexpr OSErr kFsErrBadName = -37;
constexpr OSErr kFsErrEof = -39;
constexpr OSErr kFsErrNotFound = -43;
constexpr OSErr kFsErrVolumeLockedHardware = -44;
constexpr OSErr kFsErrFileLocked = -45;
constexpr OSErr kFsErrVolumeLockedSoftware = -46;
constexpr OSErr kFsErrBusy = -47;
constexpr OSErr kFsErrDuplicateName = -48;
constexpr OSErr kFsErrParam = -50;
constexpr OSErr kFsErrNoMemory = -108;
constexpr OSErr kFsErrNotADirectory = -120;
constexpr OSErr kFsErrNotAFile = -1302;
constexpr OSErr kFsErrDifferentVolumes = -1303;
constexpr OSErr kFsErrNoMoreItems = -1417;
constexpr OSErr kFsErrAccessDenied = -5000;

struct FSRef {
  std::string path;  // canonical and absolute; empty for the parent of the root
};

using FSVolumeRefNum = dev_t;

// A Unicode name: up to 255 UTF-16 units.
struct HFSUniStr255 {
  uint16_t length = 0;
  uint16_t unicode[255] = {};
};

// A length-prefixed name of at most 31 bytes (27 for a volume).
using Str31 = unsigned char[32];

struct FSCatalogInfo {
  bool isDirectory = false;
  uint64_t nodeID = 0;
  uint64_t dataLogicalSize = 0;
  uint32_t mode = 0;
};

OSErr HfcErrnoToOSErr(int error);

// References and single objects.
OSErr FSPathMakeRef(const char* path, FSRef* ref, bool* isDirectory);
OSErr FSRefMakePath(const FSRef* ref, char* path, size_t size);
bool FSRefValid(const FSRef* ref);
OSErr FileRefNumGetFSRef(int fd, FSRef* ref);
// The root's parent is the empty reference.
OSErr FSGetParentRef(const FSRef* ref, FSRef* parent);
OSErr FSGetFileDirName(const FSRef* ref, HFSUniStr255* name);
OSErr FSGetNodeID(const FSRef* ref, long* nodeID, bool* isDirectory);
// permissions: owner ID, group ID, mode, 0; privileges: 0x01 read, 0x02 write, 0x04 search.
OSErr FSGetUserPrivilegesPermissions(const FSRef* ref, unsigned char* privileges, uint32_t permissions[4]);
// A file has one fork here: the data fork; the resource fork is empty.
OSErr FSGetForkSizes(const FSRef* ref, uint64_t* dataSize, uint64_t* resourceSize);
OSErr FSGetTotalForkSizes(const FSRef* ref, uint64_t* logicalSize, uint64_t* physicalSize, unsigned* forkCount);
// kFsErrFileLocked when no one may write the object, else kFsErrVolumeLockedSoftware when its file
// system is mounted read-only, else 0. A hardware lock cannot be told apart from a read-only mount.
OSErr FSCheckLock(const FSRef* ref);
// Sets the object's modification date to now (one second later when that is its date already).
OSErr FSBumpDate(const FSRef* ref);

// Volumes.
OSErr FSGetVRefNum(const FSRef* ref, FSVolumeRefNum* volume);
// The name is the mount point's last component ("/" for the root file system).
OSErr FSGetVInfo(FSVolumeRefNum volume, HFSUniStr255* name, uint64_t* freeBytes, uint64_t* totalBytes);
OSErr FSGetMountedVolumes(std::vector<FSRef>* volumes, long* count);
// The file system's magic number (statfs f_type); the signature is that magic where it is a
// 16-bit one (0x482B 'H+' for HFS Plus, 0x4244 'BD' for HFS, 0xEF53 for the ext family), else 0.
// Either output may be null.
OSErr FSGetVolFileSystemID(FSVolumeRefNum volume, uint32_t* fileSystemID, uint16_t* signature);

// Object types of FSMapID and FSMapName.
constexpr int16_t kFsOwnerID2Name = 1;
constexpr int16_t kFsGroupID2Name = 2;
constexpr int16_t kFsOwnerName2ID = 3;
constexpr int16_t kFsGroupName2ID = 4;
// User and group IDs and names from the system's user and group database, which is the same for
// every volume; the volume must be mounted all the same. An ID or name the database does not
// know is kFsErrNotFound; a name longer than 31 bytes is kFsErrBadName, never cut.
OSErr FSMapID(FSVolumeRefNum volume, long ugID, int16_t objType, Str31 name);
// The name is length-prefixed.
OSErr FSMapName(FSVolumeRefNum volume, const unsigned char* name, int16_t objType, long* ugID);

// Data and names.
OSErr FSCopyFork(int sourceFd, int destinationFd, void* buffer, size_t size);
size_t HfcForkTransferSize(size_t bufferSize);
void* GetTempBuffer(size_t request, size_t* actualSize);
OSErr FSLockRangeCompat(int fd, uint64_t length, uint64_t start);
OSErr FSUnlockRangeCompat(int fd, uint64_t length, uint64_t start);
// Names on this system are UTF-8; the encoding hint is not needed.
OSErr UnicodeNameGetHFSName(size_t length, const uint16_t* name, uint32_t hint, bool isVolumeName, Str31 hfsName);
OSErr HFSNameGetUnicodeName(const Str31 hfsName, uint32_t hint, HFSUniStr255* name);

// Moving, copying, exchanging, deleting and iterating.
OSErr GenerateUniqueHFSUniStr(uint32_t* seed, const FSRef* directory1, const FSRef* directory2, HFSUniStr255* name);
OSErr FSMoveRenameObjectUnicode(const FSRef* ref, const FSRef* destination, size_t nameLength, const uint16_t* name,
                                uint32_t hint, FSRef* newRef);
OSErr FSExchangeObjectsCompat(const FSRef* source, const FSRef* destination, FSRef* newSource, FSRef* newDestination);
OSErr FSCopyFile(const FSRef* source, const FSRef* destination, size_t nameLength, const uint16_t* name, uint32_t hint,
                 FSRef* newRef);
OSErr FSMoveRename(const FSRef* source, const FSRef* destination, size_t nameLength, const uint16_t* name,
                   uint32_t hint, FSRef* newRef);
OSErr FSDeleteContainerContents(const FSRef* container);
OSErr FSDeleteContainer(const FSRef* container);
// Answers true to end the walk.
using IterateFilterProcPtr = bool (*)(bool containerChanged, unsigned long level, const FSCatalogInfo* info,
                                      const FSRef* ref, const HFSUniStr255* name, void* data);
OSErr FSIterateContainer(const FSRef* container, unsigned long maxLevels, bool wantName, IterateFilterProcPtr filter,
                         void* data);
OSErr FSGetDirectoryItems(const FSRef* container, std::vector<FSRef>* items, long* count, bool* containerChanged);
OSErr FSSetDefault(const FSRef* newDefault, FSRef* oldDefault);
OSErr FSRestoreDefault(const FSRef* oldDefault);

// Without a Linux meaning: each answers kFsErrParam.
OSErr FSGetFinderInfo(const FSRef* ref, void* info, void* extendedInfo, bool* isDirectory);
OSErr FSSetFinderInfo(const FSRef* ref, const void* info, const void* extendedInfo);
OSErr FSChangeCreatorType(const FSRef* ref, uint32_t creator, uint32_t type);
OSErr FSChangeFinderFlags(const FSRef* ref, bool set, uint16_t flags);
OSErr FSCreateFileIDRef(const FSRef* ref, uint32_t* fileID);
OSErr FSResolveFileIDRef(FSVolumeRefNum volume, uint32_t fileID, FSRef* ref);
OSErr FSGetVolParms(FSVolumeRefNum volume, size_t bufferSize, void* buffer, size_t* actualSize);
OSErr FSGetDirAccess(const FSRef* ref, long* ownerID, long* groupID, long* accessRights);
OSErr FSSetDirAccess(const FSRef* ref, long ownerID, long groupID, long accessRights);
struct FSSpec;  // no file specifications on this system
OSErr FSPathMakeSpec(const char* path, FSSpec* spec, bool* isDirectory);
OSErr FSSpecMakePath(const FSSpec* spec, char* path, size_t size);
OSErr FSRefMakeFSSpec(const FSRef* ref, FSSpec* spec);
// Objects are not found by volume, directory ID and name here.
OSErr FSMakeFSRef(FSVolumeRefNum volume, long directoryID, const unsigned char* name, FSRef* ref);
OSErr FSMakePath(FSVolumeRefNum volume, long directoryID, const unsigned char* name, char* path, size_t size);
OSErr FSGetVolMountInfoSize(FSVolumeRefNum volume, size_t* size);
OSErr FSGetVolMountInfo(FSVolumeRefNum volume, void* buffer);
OSErr FSVolumeMount_(const void* mountInfo, FSVolumeRefNum* volume);
OSErr FSSetInvisible(const FSRef* ref);
OSErr FSClearInvisible(const FSRef* ref);
OSErr FSSetNameLocked(const FSRef* ref);
OSErr FSClearNameLocked(const FSRef* ref);
OSErr FSSetIsStationery(const FSRef* ref);
OSErr FSClearIsStationery(const FSRef* ref);
OSErr FSSetHasCustomIcon(const FSRef* ref);
OSErr FSClearHasCustomIcon(const FSRef* ref);
OSErr FSClearHasBeenInited(const FSRef* ref);
OSErr FSCopyFileMgrAttributes(const FSRef* source, const FSRef* destination, bool copyLockBit);
