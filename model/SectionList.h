#pragma once
// The children of a sound section (timbres, tracks, tone-adjust sections), held by value in index
// order. The owner fills the list once in its constructor with copies of a fresh prototype (each a
// fresh, unbound section) and binds every child in its Init; the list never changes size
// afterwards, because pages, sinks and the dispatcher hold pointers to the children.

#include <vector>

#include "model/Section.h"

namespace Z6200 {

template <class T>
class CSectionListImplBaseT : public ISectionList, public std::vector<T> {
public:
  CSectionListImplBaseT() = default;
  // Main thread, in the owner's constructor.
  explicit CSectionListImplBaseT(unsigned count) : std::vector<T>(count, T()) {}

  // Any thread.
  unsigned GetCount() const override { return unsigned(this->size()); }
  // Any thread.
  ISection* GetAt(unsigned index) override {
    return index < this->size() ? static_cast<ISection*>(&(*this)[index]) : nullptr;
  }
};

}  // namespace Z6200
