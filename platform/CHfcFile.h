#pragma once
// A file opened by path, with the extension helpers of the GUI framework. One object holds at
// most one open file. Not shared between threads; different objects may be used on any thread.

#include <cstddef>
#include <cstdint>
#include <string>

class CHfcFile {
public:
  // Open modes, taken from mode & 3: 0 and 1 read only, 2 write only, 3 read and write.
  enum : long { kModeDefault = 0, kModeRead = 1, kModeWrite = 2, kModeReadWrite = 3 };
  // SetPos origins (not in the order of SEEK_SET/CUR/END); other values leave the position.
  enum : long { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };

  CHfcFile();
  // Closes the file. A file from MacCreateOpen that was not closed is discarded, so an
  // interrupted save leaves the old file as it was.
  virtual ~CHfcFile();
  CHfcFile(const CHfcFile&) = delete;
  CHfcFile& operator=(const CHfcFile&) = delete;

  // Opens an existing file; a file held before is closed first.
  virtual bool Open(const char* path, long mode);
  // False when no file is open or closing (for a created file: committing it) fails.
  virtual bool Close();
  // Bytes actually transferred; 0 when no file is open. A short count at the end of the
  // file is not an error.
  virtual long Read(void* buffer, long n);
  virtual long Write(const void* buffer, long n);
  virtual bool SetPos(int64_t offset, long origin);
  virtual bool GetPos(int64_t* position);
  virtual bool IsOpened();
  // Creates folder/name for writing. An existing file of that name is replaced only when
  // Close succeeds: until then the data goes to a temporary file in the same folder, which
  // is then renamed over it. creator and type have no place on this system and are ignored.
  virtual bool MacCreateOpen(const char* folder, const char* name, long mode, uint32_t creator, uint32_t type);
  // Adopts an already open descriptor, which the object then closes.
  virtual bool MacAttach(int fd);

  // The last '.' of the path's last component and what follows, when it does not start the
  // component; copies at most n bytes with a terminating zero at n - 1 at the latest.
  static bool GetExtension(const char* path, char* out, long n);
  // Cuts the path at that '.'; false when there is none.
  static bool RemoveExtension(char* path);
  // Replaces the extension; false (path unchanged) when there is none or the result would
  // not fit in size bytes.
  static bool ReplaceExtension(char* path, size_t size, const char* extension);
  // Appends the extension; false (path unchanged) when the result would not fit.
  static bool AddExtension(char* path, size_t size, const char* extension);
  // The size of a file; false when the path does not exist or names a directory.
  static bool GetFileSize(const char* path, uint64_t* size);
  // There are no creator and type codes here: true when path names an existing file.
  static bool MacChangeCreator(const char* path, uint32_t creator);
  static bool MacChangeType(const char* path, uint32_t type);

private:
  void Discard();

  int m_fd = -1;
  std::string m_tempPath;  // set while a created file is not yet committed
  std::string m_finalPath;
};
