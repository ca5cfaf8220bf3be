#pragma once
// Registers the editor's generated artwork with the plug-in's resources, so that LoadPNG finds
// every interface image by its file name. Explicit: a self-registering object in a static library
// would be dropped by the linker. Any number of calls; the first registers.
//
// Any thread (the registry locks).
bool HfcRegisterArtworkResources();
