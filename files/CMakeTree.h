#pragma once

#include "files/VeldLh5Format.h"

// Builds the length-limited (at most 16 bits) canonical Huffman code of one table for the archive encoder.
// The leaves are recorded in the order they leave the heap, so that the rarest symbols receive the longest
// codes when the lengths have to be squeezed into 16 bits.
class CMakeTree {
public:
  // symbolCount is 1 to 510. frequencies must have room for 2 × symbolCount − 1 entries: the weights of the
  // internal nodes are stored behind those of the symbols. lengths receives symbolCount code lengths.
  CMakeTree(int symbolCount, uint16_t* frequencies, unsigned char* lengths);

  // Fills lengths and codes (symbolCount entries each) and returns the root. A root below the symbol count
  // means a single symbol (or none, then symbol 0) whose code has length 0.
  int makeTree(uint16_t* codes);

private:
  void downheap(int i);
  void count_len(int node, int depth);
  void make_len(int root);
  void make_code(uint16_t* codes);

  int m_n;
  uint16_t* m_freq;
  unsigned char* m_len;
  int m_heapSize = 0;
  uint16_t m_left[2 * VeldLh5::kNC - 1] = {};
  uint16_t m_right[2 * VeldLh5::kNC - 1] = {};
  int16_t m_heap[VeldLh5::kNC + 1] = {};
  uint16_t* m_sortPtr = nullptr;
  uint16_t m_lenCount[VeldLh5::kMaxCodeLength + 1] = {};
};
