#include "PointerScript.h"
