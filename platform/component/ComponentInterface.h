#pragma once
// The binary contract between the standalone host and a component it loads in process: a shared
// object exports one C function, J7ComponentEntry, that answers a table of plain C functions.
// Nothing but these types crosses; every function answers a status instead of throwing.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define J7_COMPONENT_ENTRY_NAME "J7ComponentEntry"
#define J7_COMPONENT_VERSION 1u

// Four-character codes as the C compiler builds multi-character constants.
typedef uint32_t J7FourCC;

typedef struct J7ComponentDescription {
  J7FourCC type;
  J7FourCC subtype;
  J7FourCC manufacturer;
} J7ComponentDescription;

// Statuses: 0 success; the others as the names say.
enum {
  kJ7ComponentNoError = 0,
  kJ7ComponentInvalidProperty = -10879,
  kJ7ComponentInvalidParameter = -10878,
  kJ7ComponentFailedInitialization = -10875,
  kJ7ComponentUninitialized = -10867,
  kJ7ComponentFailure = -1
};

// Property ids (global scope, element 0) and the data each carries.
enum {
  kJ7PropertyStreamFormat = 8,         // J7ComponentStreamFormat: the output's rate and channels
  kJ7PropertyMaximumFrames = 14,       // uint32_t: the most frames one render asks for
  kJ7PropertyViewList = 18,            // get: uint32_t, how many views the component offers (0 or 1)
  kJ7PropertyRenderCallback = 23,      // J7ComponentRenderCallback: where the input is pulled from
  kJ7PropertyHostCallbacks = 27,       // J7ComponentHostCallbacks: the host's beat and tempo
  kJ7PropertyHostInterface = 'Vinc',   // the address of a pointer to the hand-over block (HostInterface.h)
  kJ7PropertyMidiInObserver = 'Vmio',  // J7ComponentMidiObserver: diagnostics; set while not rendering
  // Set, from any thread, without data: the host quits. A transfer the component runs ends now, as at its close,
  // and no later one starts, so that a main-thread call waiting behind it returns.
  kJ7PropertyQuitting = 'Vqit',
  kJ7PropertyQuitRequest = 'Vqrq',  // J7ComponentQuitRequest: the host's Quit for the component's own windows
  // Set without data: the host's own windows are where the user works with the component, so that a window of the
  // component's that comes on its own (a question during the connection) takes the keyboard from any of them.
  kJ7PropertyHostWindowsOurs = 'Vhwo'
};

typedef struct J7ComponentStreamFormat {
  double sampleRate;
  uint32_t channels;  // non-interleaved 32-bit float
} J7ComponentStreamFormat;

// Fills the channels with frames of input; a non-zero status leaves the input silent.
typedef int32_t (*J7ComponentInputProc)(void* refCon, uint32_t frames, float* const* channels, uint32_t channelCount);
typedef struct J7ComponentRenderCallback {
  J7ComponentInputProc proc;  // null: no input
  void* refCon;
} J7ComponentRenderCallback;

// Answers the current beat and tempo (beats per minute).
typedef int32_t (*J7ComponentBeatAndTempoProc)(void* hostUserData, double* beat, double* tempo);
typedef struct J7ComponentHostCallbacks {
  void* hostUserData;
  J7ComponentBeatAndTempoProc beatAndTempo;
  void* musicalTimeLocation;  // unused: always null
  void* transportState;       // unused: always null
} J7ComponentHostCallbacks;

// One short MIDI message for the render it is handed to, at a frame offset inside it.
typedef struct J7ComponentMidiEvent {
  uint32_t offset;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
  uint8_t reserved;
} J7ComponentMidiEvent;

// Sees, on the render thread, each MIDI event the component's own MIDI input took, with the
// frame it plays at.
typedef struct J7ComponentMidiObserver {
  void (*proc)(void* refCon, const J7ComponentMidiEvent* event);  // null: none
  void* refCon;
} J7ComponentMidiObserver;

// Called, from any thread, when the user asks to quit over a window of the component's own (one that is not a
// child of the host's windows); the host quits as it does on its own Quit.
typedef struct J7ComponentQuitRequest {
  void (*proc)(void* refCon);  // null: none
  void* refCon;
} J7ComponentQuitRequest;

typedef struct J7ComponentFunctions {
  uint32_t version;  // J7_COMPONENT_VERSION
  J7ComponentDescription description;
  // Any of these may be called only on an instance that open answered.
  void* (*open)(void);
  void (*close)(void* instance);
  int32_t (*initialize)(void* instance);
  int32_t (*uninitialize)(void* instance);
  int32_t (*setProperty)(void* instance, uint32_t id, const void* data, uint32_t size);
  // size: in, the room at data; out, the bytes written.
  int32_t (*getProperty)(void* instance, uint32_t id, void* data, uint32_t* size);
  // Audio thread. The events, in offset order, belong to this render only.
  int32_t (*render)(void* instance, const J7ComponentMidiEvent* events, uint32_t eventCount, uint32_t frames,
                    float* const* outputs, uint32_t channelCount);
  // Main thread. Opens the view as a child of the X11 window; answers its size.
  int32_t (*openView)(void* instance, uint64_t parentWindow, int32_t* width, int32_t* height);
  void (*closeView)(void* instance);
} J7ComponentFunctions;

typedef const J7ComponentFunctions* (*J7ComponentEntryProc)(void);

// Optional second export: why the last open answered null, as one line for the user (the text
// stays valid until the next open); null or empty when there is nothing to say.
#define J7_COMPONENT_OPEN_FAILURE_NAME "J7ComponentOpenFailure"
typedef const char* (*J7ComponentOpenFailureProc)(void);

#ifdef __cplusplus
}
#endif
