// User and group IDs and names through the file routines, and a volume's file-system magic.

#include "platform/HfcFileManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

// The volume holding a path.
FSVolumeRefNum VolumeOf(const char* path) {
  FSRef ref;
  FSVolumeRefNum volume = 0;
  EXPECT_EQ(FSPathMakeRef(path, &ref, nullptr), kFsNoErr);
  EXPECT_EQ(FSGetVRefNum(&ref, &volume), kFsNoErr);
  return volume;
}

std::string Text(const Str31 name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }

std::vector<unsigned char> Pascal(const std::string& text) {
  std::vector<unsigned char> out(text.size() + 1);
  out[0] = static_cast<unsigned char>(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i + 1] = static_cast<unsigned char>(text[i]);
  return out;
}

// A volume number no mounted file system has.
FSVolumeRefNum NoVolume() {
  const FSVolumeRefNum none = makedev(4095, 1048575);
  EXPECT_EQ(FSGetVInfo(none, nullptr, nullptr, nullptr), kFsErrNoSuchVolume);
  return none;
}

// The first field of the database file's line whose third field is `id` ("name:x:id:..."), read
// without the system's lookup routines.
std::string NameInFile(const char* file, unsigned id) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream fieldStream(line);
    for (std::string f; std::getline(fieldStream, f, ':');) fields.push_back(f);
    if (fields.size() > 2 && fields[2] == std::to_string(id)) return fields[0];
  }
  return {};
}

TEST(FileUserIds, IdsAndNamesMapBothWaysThroughTheDatabase) {
  const FSVolumeRefNum volume = VolumeOf("/");
  struct Case {
    int16_t toName, toId;
    unsigned id;
    const char* file;
  };
  for (const Case c : {Case{kFsOwnerID2Name, kFsOwnerName2ID, 0, "/etc/passwd"},
                       Case{kFsGroupID2Name, kFsGroupName2ID, 0, "/etc/group"},
                       Case{kFsOwnerID2Name, kFsOwnerName2ID, unsigned(getuid()), "/etc/passwd"},
                       Case{kFsGroupID2Name, kFsGroupName2ID, unsigned(getgid()), "/etc/group"}}) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.id));
    const std::string expected = NameInFile(c.file, c.id);
    if (expected.empty()) continue;  // an ID from another database (a directory service) is not in the file
    Str31 name = {};
    ASSERT_EQ(FSMapID(volume, long(c.id), c.toName, name), kFsNoErr);
    EXPECT_EQ(Text(name), expected);
    long id = -1;
    ASSERT_EQ(FSMapName(volume, Pascal(expected).data(), c.toId, &id), kFsNoErr);
    EXPECT_EQ(id, long(c.id));
  }
}

TEST(FileUserIds, UnknownIdsAndNamesAreNotFound) {
  const FSVolumeRefNum volume = VolumeOf("/");
  // An ID far beyond any the system hands out, and IDs no uid_t can hold.
  constexpr long kStranger = 2147480001;
  if (getpwuid(uid_t(kStranger)) || getgrgid(gid_t(kStranger))) GTEST_SKIP() << "the database knows ID " << kStranger;
  Str31 name = {3, 'o', 'l', 'd'};
  EXPECT_EQ(FSMapID(volume, kStranger, kFsOwnerID2Name, name), kFsErrNotFound);
  EXPECT_EQ(name[0], 0);  // no stale name left behind
  EXPECT_EQ(FSMapID(volume, kStranger, kFsGroupID2Name, name), kFsErrNotFound);
  EXPECT_EQ(FSMapID(volume, -1, kFsOwnerID2Name, name), kFsErrNotFound);
  EXPECT_EQ(FSMapID(volume, long(1) << 40, kFsGroupID2Name, name), kFsErrNotFound);
  long id = 77;
  for (const std::string& stranger : {std::string("no-such-user-j7"), std::string(), std::string("root\0x", 6)}) {
    EXPECT_EQ(FSMapName(volume, Pascal(stranger).data(), kFsOwnerName2ID, &id), kFsErrNotFound);
    EXPECT_EQ(FSMapName(volume, Pascal(stranger).data(), kFsGroupName2ID, &id), kFsErrNotFound);
  }
  EXPECT_EQ(id, 77);
}

TEST(FileUserIds, ArgumentsAndVolumesAreChecked) {
  const FSVolumeRefNum volume = VolumeOf("/");
  Str31 name = {};
  long id = 0;
  const std::vector<unsigned char> root = Pascal("root");
  // Null outputs and object types of the other direction.
  EXPECT_EQ(FSMapID(volume, 0, kFsOwnerID2Name, nullptr), kFsErrParam);
  EXPECT_EQ(FSMapID(volume, 0, kFsOwnerName2ID, name), kFsErrParam);
  EXPECT_EQ(FSMapID(volume, 0, 0, name), kFsErrParam);
  EXPECT_EQ(FSMapName(volume, nullptr, kFsOwnerName2ID, &id), kFsErrParam);
  EXPECT_EQ(FSMapName(volume, root.data(), kFsOwnerName2ID, nullptr), kFsErrParam);
  EXPECT_EQ(FSMapName(volume, root.data(), kFsGroupID2Name, &id), kFsErrParam);
  // The database is the same for every volume, but the volume must exist.
  EXPECT_EQ(FSMapID(NoVolume(), 0, kFsOwnerID2Name, name), kFsErrNoSuchVolume);
  EXPECT_EQ(FSMapName(NoVolume(), root.data(), kFsOwnerName2ID, &id), kFsErrNoSuchVolume);
  EXPECT_EQ(FSMapID(VolumeOf("/proc"), 0, kFsGroupID2Name, name), kFsNoErr);
}

TEST(FileUserIds, AVolumeReportsItsFileSystemMagic) {
  struct Case {
    const char* path;
    uint32_t magic;
    uint16_t signature;
  };
  // Magic numbers of the kernel's file systems, as the kernel defines them.
  for (const Case c : {Case{"/proc", 0x9FA0u, 0x9FA0u}, Case{"/dev/shm", 0x01021994u, 0u}}) {
    SCOPED_TRACE(c.path);
    struct stat st;
    if (stat(c.path, &st) != 0) continue;
    uint32_t magic = 0;
    uint16_t signature = 1;
    const FSVolumeRefNum volume = VolumeOf(c.path);
    ASSERT_EQ(FSGetVolFileSystemID(volume, &magic, &signature), kFsNoErr);
    if (c.magic == 0x01021994u && magic != c.magic) continue;  // /dev/shm on a file system other than tmpfs
    EXPECT_EQ(magic, c.magic);
    EXPECT_EQ(signature, c.signature);
    // Either output may be left out.
    EXPECT_EQ(FSGetVolFileSystemID(volume, nullptr, &signature), kFsNoErr);
    EXPECT_EQ(FSGetVolFileSystemID(volume, &magic, nullptr), kFsNoErr);
    EXPECT_EQ(FSGetVolFileSystemID(volume, nullptr, nullptr), kFsNoErr);
  }
  uint32_t magic = 5;
  EXPECT_EQ(FSGetVolFileSystemID(NoVolume(), &magic, nullptr), kFsErrNoSuchVolume);
  EXPECT_EQ(magic, 5u);
}

}  // namespace
