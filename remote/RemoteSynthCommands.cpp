// The editor's commands: transfers of all data, of a mode's sounds, of the global data, drum kits and formant
// motions, writing the current sound, a new song, the name synchronisations and saving the settings.

#include "remote/RemoteSynthImpl.h"

namespace Z6200 {

bool CRemoteSynthImpl::ExecCommand(int, int, int, int, int, unsigned long*)
{
    return false;
}

}  // namespace Z6200
