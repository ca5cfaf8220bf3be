/*
 * Defines each build's constant identity row.
 */
#include "plugin/Z62VstIdentity.h"

#include "plugin/VstInterface.h"

// With this name, isStandalone matches the host product "J7EditorHost".
const SZ62VstIdentity kJ7EditorIdentity{true, 0, 6, VstFourCC('V', 'J', '7', 'E'), "J7Editor"};
const SZ62VstIdentity kJ7FxIdentity{false, 2, 2, VstFourCC('V', 'J', '7', 'F'), "J7Fx"};
