#pragma once
// Drag and drop between the framework's windows.
//
// CHfcDragFlavor is a payload: an ordered list of typed records (blocks of bytes the payload does
// not own, or file references) and a small drag image. The window system fills one for every
// drag event over a window ("received" payloads, which cannot be dragged again); a control fills
// one to start a drag of its own with TrackDrag. CHfcDrag is the reference-counted, per-GUI-thread
// marker without which windows ignore drags. The drop effect: 0 none, 1 move, 2 copy, 3 link;
// any other value counts as none.
//
// Main (GUI) thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHfcOffscreenContext;

// A file reference: the file's path.
struct HfcFSRef {
  std::string path;
};

// 'FILE': the type of a file-reference record.
constexpr uint32_t kHfcFlavorFile = 0x46494C45;

class CHfcDragFlavor {
public:
  struct tagFlavorData {
    uint32_t type = 0;
    void* data = nullptr;  // not owned; null for a file reference
    int size = 0;          // 0 for a file reference
    int index = 0;         // the drag item it belongs to; a received record's position
    HfcFSRef fileRef;      // "FILE" records only
  };

  CHfcDragFlavor();
  virtual ~CHfcDragFlavor();
  CHfcDragFlavor(const CHfcDragFlavor&) = delete;
  CHfcDragFlavor& operator=(const CHfcDragFlavor&) = delete;

  // False when already created; else empties the list, clears received and makes a transparent
  // drag image of width x height.
  bool Create(int width, int height);
  void Destroy();
  bool IsCreated() const { return m_created; }
  bool IsReceived() const { return m_received; }
  void SetReceived() { m_received = true; }
  CHfcOffscreenContext* GetDragImage() const { return m_image.get(); }

  void ClearData() { m_records.clear(); }
  // An index of -1 means the record's position in the list.
  void AddData(uint32_t type, void* data, int size, int index);
  void SetData(uint32_t type, void* data, int size, int index);
  void AddMacFSRef(const HfcFSRef* ref, int index);

  // False when i is outside the list; else copies min(len, size) bytes of record i.
  bool GetData(int i, void* dst, int len) const;
  bool GetData(void* dst, int len) const { return GetData(0, dst, len); }
  bool GetMacFSRef(int i, HfcFSRef* out) const;
  // 0 when i is outside the list.
  int GetDataSize(int i = 0) const;
  int GetType(int i = 0) const;
  int GetIndex(int i = 0) const;
  int GetCount() const { return static_cast<int>(m_records.size()); }
  const tagFlavorData* GetRecord(int i) const;

  // Drags this payload with the pointer (its image at offset (x, y) from the pointer) until the
  // button is released, and returns the drop effect the receiving window chose. 0 at once for a
  // received, uncreated or empty payload, or without a window system.
  int TrackDrag(int x, int y);

private:
  std::unique_ptr<CHfcOffscreenContext> m_image;
  bool m_received = false;
  std::vector<tagFlavorData> m_records;
  bool m_created = false;
};

class CHfcDrag {
public:
  static thread_local CHfcDrag* sm_pInstance;
  static thread_local int sm_iRefCount;

  static bool Initialize();
  static bool Uninitialize();
  // Whether the clipboard holds the type; this framework keeps no system clipboard: false.
  static bool IsFormatAvailable(uint32_t type);
  static char* RegisterType(char* name) { return name; }

  virtual ~CHfcDrag() = default;
};

// The theme cursor of a drop effect while tracking: 0 arrow, 1 copy arrow (effect 2), 2 alias
// arrow (effect 3).
int HfcDragEffectToCursor(int effect);
// The system's drop actions: what a drop did, as reported to the dragging side.
constexpr unsigned kHfcDragActionCopy = 1;
constexpr unsigned kHfcDragActionAlias = 2;
constexpr unsigned kHfcDragActionMove = 16;
// Effect 1 move, 2 copy, 3 alias; anything else no action.
unsigned HfcDragEffectToAction(int effect);
// Copy wins over move, move over alias; no action is effect 0.
int HfcDragActionToEffect(unsigned actions);
