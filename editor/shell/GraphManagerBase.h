#pragma once
// What the graph managers share. A graph control shows several parameters at once; the page binds a
// control to one. A manager bridges the two with one invisible value bar (a proxy bar) per parameter
// of its graph: the bar's id is the parameter id and its second id a slot tag telling the point,
// zone, axis or slot it feeds, so the page's ordinary binding keeps it current, and the manager copies
// each refreshed bar into its field of the graph (and, for the envelope, the user's drags back into
// the parameters).
//
// Main (GUI) thread only, like the page that owns the manager.

#include <functional>
#include <initializer_list>
#include <vector>

#include "model/Mode.h"

class CHfcControl;
class CTabPageLayer;
class CXBCtrlHorizontalValueBar;

// One role of a graph's parameters: the ids in the creator's order (-1: no parameter), the second
// id of entry 0 (entry i gets base + i; a graph-wide field has one entry), the field of the value
// record it feeds and the mode it is bound in (-1: the page's target mode).
struct GraphProxyList {
  std::vector<int> ids;
  int base = 100;
  int field = 0;
  int mode = -1;
};

class GraphManagerBase {
public:
  GraphManagerBase(CTabPageLayer* page, CHfcControl* graph) : m_pPage(page), m_pGraph(graph) {}
  virtual ~GraphManagerBase() = default;
  GraphManagerBase(const GraphManagerBase&) = delete;
  GraphManagerBase& operator=(const GraphManagerBase&) = delete;

  CHfcControl* GetGraph() const { return m_pGraph; }
  CTabPageLayer* GetPage() const { return m_pPage; }

  // How many of an array's entries a list keeps.
  enum class Stop { kNever, kAtMinusOneKept, kAtMinusOneDropped };
  static std::vector<int> TakeIds(const int* ids, int count, Stop stop = Stop::kNever);

protected:
  Z6200::eMode ModeOf(const GraphProxyList& list) const;
  // A proxy bar for every entry that is not -1, built, added to the page, bound and synchronised.
  void BuildProxyBars(const GraphProxyList& list, int provisionalMin, int provisionalMax);
  // The first list in the order given that holds the id.
  static const GraphProxyList* FindList(std::initializer_list<const GraphProxyList*> lists, int id);
  // Entry `index` of each list, when there is one and it is not -1, gets the record's field for the
  // list; true when anything was written.
  bool WriteBack(std::initializer_list<const GraphProxyList*> lists, int index,
                 const std::function<int(int field)>& fieldOf);

  CTabPageLayer* m_pPage;
  CHfcControl* m_pGraph;

private:
  CXBCtrlHorizontalValueBar* AddProxyBar(int paramId, int min, int max, int secondId, Z6200::eMode mode);
};
