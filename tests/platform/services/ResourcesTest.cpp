/*
 * Checks how resources are found in a folder and among blobs built into the code. The fixture
 * loads a copy of a small shared object from a temporary folder and calls its C functions, so the
 * lookups run in the module's own code and start from where that copy lies. The remaining tests
 * run inside the test program, where the bundle is set by hand. Files in the resource folder win
 * over embedded blobs, and each module sees only its own blobs.
 */
#include "platform/services/HfcBundle.h"
#include "platform/services/HfcEmbeddedResources.h"
#include "platform/services/HfcResource.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A copy of the test module in a temporary folder, with a resource folder beside it, loaded as a host loads a
// plug-in.
class ModuleBesideResources : public ::testing::Test {
protected:
  void SetUp() override {
    m_module = m_folder.Path() / "J7Test.so";
    // Copied because the module looks for resources beside its own file; from the temporary folder
    // it finds exactly the files written here.
    fs::copy_file(J7_TEST_RESOURCE_MODULE, m_module);
    fs::path resources = m_folder.Path() / kHfcResourceFolderName;
    fs::create_directory(resources);
    WriteFile(resources / "both.png", "from the folder");
    WriteFile(resources / "file.png", "only a file");
    fs::create_directory(resources / "SMF ");  // typed resources sit in a folder per type
    WriteFile(resources / "SMF " / "129", "file smf");
    // A folder whose name looks like a resource, to show that only regular files count as found.
    fs::create_directory(resources / "folder.png");

    // Kept loaded after the close, as the shipped plug-ins keep themselves: the lookups' caches live as long
    // as the process, for threads that may still read them at its exit.
    m_handle = ::dlopen(m_module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(m_handle, nullptr) << ::dlerror();
    m_find = reinterpret_cast<FindFn>(::dlsym(m_handle, "j7test_find"));
    m_folders = reinterpret_cast<FoldersFn>(::dlsym(m_handle, "j7test_folders"));
    m_getResource = reinterpret_cast<GetResourceFn>(::dlsym(m_handle, "j7test_get_resource"));
    ASSERT_TRUE(m_find && m_folders && m_getResource);
  }
  void TearDown() override {
    if (m_handle) ::dlclose(m_handle);
  }
  // The bytes found by the module, and the file they came from; "<missing>" when not found.
  std::pair<std::string, std::string> Find(const char* name) {
    unsigned char bytes[256];
    char path[4096];
    // n is the full size of the resource, although the module copies no more than the buffer
    // holds, so resources used here must stay within 256 bytes. Only a negative n means not found.
    long n = m_find(name, bytes, sizeof bytes, path, sizeof path);
    if (n < 0) return {"<missing>", ""};
    return {std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(n)), path};
  }

  using FindFn = long (*)(const char*, unsigned char*, long, char*, int);
  using FoldersFn = bool (*)(char*, char*, int);
  using GetResourceFn = const unsigned char* (*)(const char*, long, size_t*);

  TempFolder m_folder;
  fs::path m_module;
  void* m_handle = nullptr;
  FindFn m_find = nullptr;
  FoldersFn m_folders = nullptr;
  GetResourceFn m_getResource = nullptr;
};

TEST_F(ModuleBesideResources, TheModuleFindsItsFoldersThroughItsOwnAddress) {
  char resources[4096], folder[4096];
  ASSERT_TRUE(m_folders(resources, folder, sizeof resources));
  EXPECT_EQ(fs::path(resources), m_folder.Path() / kHfcResourceFolderName);
  EXPECT_EQ(fs::path(folder), m_folder.Path());
  EXPECT_FALSE(m_folders(resources, folder, 4)) << "a path that does not fit is refused, not cut";
}

TEST_F(ModuleBesideResources, AFileBesideTheModuleOverridesTheEmbeddedBlob) {
  fs::path resources = m_folder.Path() / kHfcResourceFolderName;
  struct Case {
    const char* name;
    std::string bytes;
    fs::path path;
  };
  // An empty path marks a blob, as for "embedded.png". "both.png" exists in both places and must
  // come from the folder, bytes and path alike. The folder named "folder.png" and the empty name
  // are both reported as missing.
  const Case cases[] = {
      {"embedded.png", "EMB", ""},
      {"both.png", "from the folder", resources / "both.png"},
      {"file.png", "only a file", resources / "file.png"},
      {"missing.png", "<missing>", ""},
      {"folder.png", "<missing>", ""},
      {"", "<missing>", ""},
  };
  for (const Case& c : cases) {
    auto [bytes, path] = Find(c.name);
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(fs::path(path), c.path) << c.name;
  }
}

TEST_F(ModuleBesideResources, TypedResourcesUseTheFourCharactersInOrderAndTheLow16BitsOfTheId) {
  struct Case {
    const char* type;
    long id;
    const char* bytes;
  };
  // 0x10080 is 65536 + 128, so its low 16 bits give 128 again and the same blob. Id 129 exists
  // only as a file in the "SMF " folder. The reversed type, the type of three characters, the
  // unknown id and the null type find nothing.
  const Case cases[] = {
      {"SMF ", 128, "MThd"}, {"SMF ", 0x10080, "MThd"}, {"SMF ", 129, "file smf"}, {" FMS", 128, nullptr},
      {"SMF", 128, nullptr}, {"SMF ", 130, nullptr},    {nullptr, 128, nullptr},
  };
  for (const Case& c : cases) {
    size_t size = 0;
    const unsigned char* data = m_getResource(c.type, c.id, &size);
    std::string what = std::string(c.type ? c.type : "null") + "/" + std::to_string(c.id);
    if (!c.bytes) {
      EXPECT_EQ(data, nullptr) << what;
      continue;
    }
    ASSERT_NE(data, nullptr) << what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), c.bytes) << what;
  }
}

TEST(ResourceNames, TypeAndIdFormTheName) {
  // The type contributes exactly four characters: "PNGxyz" is cut to "PNGx", while "ab" is too
  // short and gives an empty name. The id is written in decimal with its sign.
  EXPECT_EQ(HfcResourceName("SMF ", 128), "SMF /128");
  EXPECT_EQ(HfcResourceName("PNGxyz", -2), "PNGx/-2");
  EXPECT_EQ(HfcResourceName("ab", 1), "");
}

TEST(ResourceBundle, TheSetBundleIsWhereResourcesAreLookedUp) {
  TempFolder folder;
  WriteFile(folder.Path() / "set.png", "set bundle");
  // Static, so that the bytes and the table stay valid after the test ends; nothing here takes the
  // registration back.
  static const unsigned char kBlob[] = {'x'};
  static const tagHfcEmbeddedResource kTable[] = {{"in-exe.png", kBlob, 1}};
  HfcRegisterEmbeddedResources(kTable, 1);

  // The module path does not exist. The bundle's directory comes from the text of the path,
  // "/nowhere", while files are looked up in the separate resource folder.
  HfcMacSetBundle(std::make_shared<CHfcBundle>("/nowhere/J7Editor.so", folder.Path().string()));
  ASSERT_TRUE(HfcFindBundleResource("set.png"));
  EXPECT_EQ(HfcFindBundleResource("set.png")->Size(), 10u);
  EXPECT_TRUE(HfcFindBundleResource("in-exe.png"));
  char path[256];
  ASSERT_TRUE(HfcMacGetBundleDirectory(path, sizeof path));
  EXPECT_STREQ(path, "/nowhere");
  EXPECT_FALSE(CHfcBundle::GetVersion().empty());

  // Without a bundle there is no folder to search, so the file is no longer found, while the
  // program's own blob still is.
  HfcMacSetBundle(nullptr);
  EXPECT_FALSE(HfcFindBundleResource("set.png"));
  EXPECT_TRUE(HfcFindBundleResource("in-exe.png"));
  EXPECT_FALSE(HfcFindBundleResource("embedded.png")) << "each module keeps its own embedded blobs";
}

}  // namespace
