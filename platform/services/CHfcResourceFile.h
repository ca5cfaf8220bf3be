#pragma once
// A read-only file opened by name from the bundle's resources (HfcBundle.h): the installed
// resource file itself when there is one, else the blob built into the module, read through the
// framework's file class either way. Not shared between threads.

#include "platform/CHfcFile.h"

class CHfcResourceFile : public CHfcFile {
public:
  CHfcResourceFile() = default;
  ~CHfcResourceFile() override;

  // Closes any open file, then opens the resource of that name for reading (the permission asks
  // for nothing more: the bundle is never written). The first argument is not used. False when
  // the name is null, empty or not ASCII, or there is no such resource.
  bool Open(const char* name, const char* resourceName, int permission);

  // Without an open file: false (0).
  bool Close() override;
  long Read(void* buffer, long n) override;
  bool SetPos(int64_t offset, long origin) override;
  // Always 0: the file is read-only.
  long Write(const void* buffer, long n) override;

private:
  using CHfcFile::Open;
};
