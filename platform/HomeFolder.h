#pragma once
// The user's home folder. Any thread.

#include <string>

// $HOME when it is an absolute path, else the password database's entry for this user (a host
// started without HOME, a service or a sandbox, still has one); empty when neither is usable.
std::string HfcGetHomeFolder();
