#pragma once
// Moved beside the program Plexa page's sub-pages; kept so that older includes still build.
#include "editor/pages/plexa/CPlexaModeTabPageLayers.h"
