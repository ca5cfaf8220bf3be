#pragma once
// What a page implements to see notes: the synthesizer's note-ons with a velocity above 0 and the
// messages of the on-screen wheels, handed on by the main window to the pages registered with it.
//
// Main (GUI) thread only.

class IMIDIReceiver {
public:
  virtual ~IMIDIReceiver() = default;
  virtual void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) = 0;
};
