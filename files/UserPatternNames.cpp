/*
 * Keeps one unowned pointer to the current name holder; a later registration replaces it.
 */
#include "files/UserPatternNames.h"

namespace
{
IUserPatternNames* s_instance = nullptr;
}

IUserPatternNames* IUserPatternNames::instance()
{
    return s_instance;
}

void IUserPatternNames::setInstance(IUserPatternNames* names)
{
    s_instance = names;
}
