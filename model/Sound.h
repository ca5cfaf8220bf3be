#pragma once
// Stored sounds as plain lists: a sound is one fixed-size record of memory that belongs to someone
// else (the data image, the program storage), a bank is a named run of equal-sized sounds, a bank
// list a list of banks. Nothing here allocates, copies or frees the sound bytes.
//
// Owners fill lists while they are built and only read them afterwards; reads and RawPut fall under
// the model lock of the memory they point into.

#include <string>
#include <vector>

namespace Z6200 {

class ISound {
public:
  virtual ~ISound() = default;
  // The bytes up to the first one below 0x20 or above 0x7F, at most 24. Any thread, model lock held.
  virtual std::string GetName() const = 0;
  // Any thread.
  virtual unsigned RawSize() const = 0;
  // Both copy min(count, size - offset) bytes and return the number; 0 when offset is not below
  // the size. RawPut only writes: nobody is told. Any thread, model lock held.
  virtual unsigned RawGet(void* dst, unsigned offset, unsigned count) const = 0;
  virtual unsigned RawPut(const void* src, unsigned offset, unsigned count) = 0;
};

class CSoundImpl : public ISound {
public:
  std::string GetName() const override;
  unsigned RawSize() const override { return m_size; }
  unsigned RawGet(void* dst, unsigned offset, unsigned count) const override;
  unsigned RawPut(const void* src, unsigned offset, unsigned count) override;
  void Init(void* data, unsigned size) {
    m_pData = data;
    m_size = size;
  }

private:
  void* m_pData = nullptr;
  unsigned m_size = 0;
};

class IBank {
public:
  virtual ~IBank() = default;
  // Any thread.
  virtual std::string GetName() const = 0;
  // Any thread.
  virtual unsigned GetCount() const = 0;
  // Null when index is not below the count. Any thread.
  virtual ISound* GetAt(unsigned index) = 0;
};

class CBankImpl : public IBank, public std::vector<CSoundImpl> {
public:
  std::string GetName() const override { return m_name; }
  unsigned GetCount() const override { return unsigned(size()); }
  ISound* GetAt(unsigned index) override { return index < size() ? &(*this)[index] : nullptr; }

  // Sets the name (null: empty) and adds the sounds. Returns the size of one sound. Main thread,
  // while the owner is built (this and the other adders).
  unsigned Init(const char* name, unsigned count, void* data, unsigned size);
  // Appends count sounds of size / count bytes each; leftover bytes belong to no sound. Returns the
  // size of one sound (0 and nothing added when count is 0).
  unsigned AddSounds(unsigned count, void* data, unsigned size);

private:
  std::string m_name;
};

class IBankList {
public:
  virtual ~IBankList() = default;
  // Any thread.
  virtual unsigned GetCount() const = 0;
  // Null when index is not below the count. Any thread.
  virtual IBank* GetAt(unsigned index) = 0;
};

class CBankListImpl : public IBankList, public std::vector<CBankImpl> {
public:
  unsigned GetCount() const override { return unsigned(size()); }
  IBank* GetAt(unsigned index) override { return index < size() ? &(*this)[index] : nullptr; }

  // Appends count banks of size / count bytes each, named in turn by the count zero-terminated texts
  // of names, each holding soundsPerBank sounds. Returns the share of one bank.
  unsigned AddBanks(unsigned count, unsigned soundsPerBank, const char* names, void* data, unsigned size);
};

}  // namespace Z6200
