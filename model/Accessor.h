#pragma once
// Accessors read and write one parameter's field inside the data image. An accessor knows the field's
// layout but not where it lies: the data pointer and byte offset come with every call, so one pooled
// object serves every row with the same layout. All operations are const and allocate nothing
// (text accessors build one string). They may run on any thread that holds the model lock.

#include <string>

namespace Z6200 {

class IAccessor {
public:
  virtual ~IAccessor() = default;
};

// Integer accessor. The raw value is the synthesizer's own number (what a parameter change carries);
// the value is the editor's number (a list position for enumerations and sample banks).
class IAccessorI : public IAccessor {
public:
  // Every operation: any thread holding the model lock (the MIDI read thread writes received values).
  virtual int GetRaw(const void* data, unsigned offset) const = 0;
  // Returns the raw value as it reads back after the write, so a caller sees any truncation.
  virtual int PutRaw(void* data, unsigned offset, int raw) const = 0;
  virtual int Get(const void* data, unsigned offset) const = 0;
  virtual int Put(void* data, unsigned offset, int value) const = 0;
};

// Text accessor over a fixed-size name field.
class IAccessorS : public IAccessor {
public:
  // Both operations: any thread holding the model lock.
  virtual std::string Get(const void* data, unsigned offset) const = 0;
  virtual std::string Put(void* data, unsigned offset, const char* text) const = 0;
};

}  // namespace Z6200
