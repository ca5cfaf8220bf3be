#pragma once
// Counts the allocations through operator new that a thread makes while it plays the host's
// audio thread. The replacement operators live in their own file of the test program.

// Marks the calling thread as the audio thread (or not).
void SetAudioThread(bool audio);
// Allocations made by marked threads so far.
int AudioThreadAllocations();
