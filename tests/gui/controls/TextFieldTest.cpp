#include "ControlFixtures.h"
