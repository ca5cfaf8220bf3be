#include "files/CMakeTree.h"

#include <stdexcept>

using namespace VeldLh5;

CMakeTree::CMakeTree(int symbolCount, uint16_t* frequencies, unsigned char* lengths)
    : m_n(symbolCount), m_freq(frequencies), m_len(lengths) {
  if (symbolCount < 1 || symbolCount > kNC) throw std::invalid_argument("CMakeTree: symbol count out of range");
}

// Min-heap on frequency; a node sinks below a child only when the child is strictly lighter, and of two
// children the right one is taken only when strictly lighter than the left one.
void CMakeTree::downheap(int i) {
  const int k = m_heap[i];
  int j;
  while ((j = 2 * i) <= m_heapSize) {
    if (j < m_heapSize && m_freq[m_heap[j]] > m_freq[m_heap[j + 1]]) ++j;
    if (m_freq[k] <= m_freq[m_heap[j]]) break;
    m_heap[i] = m_heap[j];
    i = j;
  }
  m_heap[i] = static_cast<int16_t>(k);
}

void CMakeTree::count_len(int node, int depth) {
  if (node < m_n) {
    ++m_lenCount[depth < kMaxCodeLength ? depth : kMaxCodeLength];
    return;
  }
  count_len(m_left[node], depth + 1);
  count_len(m_right[node], depth + 1);
}

void CMakeTree::make_len(int root) {
  for (auto& c : m_lenCount) c = 0;
  count_len(root, 0);

  // Depths beyond 16 were counted as 16, which over-fills the code space; move codes down one level at a
  // time until the lengths describe a complete code again.
  uint32_t cum = 0;
  for (int i = kMaxCodeLength; i > 0; --i) cum += static_cast<uint32_t>(m_lenCount[i]) << (kMaxCodeLength - i);
  while (cum != (1u << kMaxCodeLength)) {
    --m_lenCount[kMaxCodeLength];
    for (int i = kMaxCodeLength - 1; i > 0; --i) {
      if (m_lenCount[i] != 0) {
        --m_lenCount[i];
        m_lenCount[i + 1] += 2;
        break;
      }
    }
    --cum;
  }

  // The leaves were recorded rarest first: they take the longest codes.
  for (int i = kMaxCodeLength; i > 0; --i)
    for (int k = m_lenCount[i]; k > 0; --k) m_len[*m_sortPtr++] = static_cast<unsigned char>(i);
}

void CMakeTree::make_code(uint16_t* codes) {
  uint32_t start[kMaxCodeLength + 2];
  start[1] = 0;
  for (int i = 1; i <= kMaxCodeLength; ++i) start[i + 1] = (start[i] + m_lenCount[i]) << 1;
  for (int i = 0; i < m_n; ++i) codes[i] = m_len[i] ? static_cast<uint16_t>(start[m_len[i]]++) : 0;
}

int CMakeTree::makeTree(uint16_t* codes) {
  int avail = m_n;
  m_heapSize = 0;
  m_heap[1] = 0;
  for (int i = 0; i < m_n; ++i) {
    m_len[i] = 0;
    if (m_freq[i]) m_heap[++m_heapSize] = static_cast<int16_t>(i);
  }
  if (m_heapSize < 2) {
    codes[m_heap[1]] = 0;
    return m_heap[1];
  }

  for (int i = m_heapSize / 2; i >= 1; --i) downheap(i);

  // The leaf order is recorded in the caller's code array, which make_code overwrites afterwards.
  m_sortPtr = codes;
  int k;
  do {
    const int i = m_heap[1];
    if (i < m_n) *m_sortPtr++ = static_cast<uint16_t>(i);
    m_heap[1] = m_heap[m_heapSize--];
    downheap(1);
    const int j = m_heap[1];
    if (j < m_n) *m_sortPtr++ = static_cast<uint16_t>(j);
    k = avail++;
    m_freq[k] = static_cast<uint16_t>(m_freq[i] + m_freq[j]);
    m_heap[1] = static_cast<int16_t>(k);
    downheap(1);
    m_left[k] = static_cast<uint16_t>(i);
    m_right[k] = static_cast<uint16_t>(j);
  } while (m_heapSize > 1);

  m_sortPtr = codes;
  make_len(k);
  make_code(codes);
  return k;
}
