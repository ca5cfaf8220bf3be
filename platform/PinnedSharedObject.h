#pragma once
// Keeps the shared object that holds this code loaded until the process ends: a host's dlclose then unloads
// nothing, so threads the object started never run on unmapped code or on data its unloading destroyed. Once
// pinned, the object's static data is destroyed only at the process's exit, with the rest.

// Any thread. True when this code's shared object is now pinned; false when the loader refused or the code lives
// in the program itself, which is never unloaded anyway.
bool PinThisSharedObject();
