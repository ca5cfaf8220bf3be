#pragma once
// Which deliverable the ZWT classes are compiled for. The standalone host links
// j7_platform_host, which defines J7_HOST_BUILD=1; the plug-ins link j7_platform.
// Only the ZWT sources read this; every other platform file is built once.

#ifndef J7_HOST_BUILD
#define J7_HOST_BUILD 0
#endif

inline constexpr bool kJ7HostBuild = J7_HOST_BUILD != 0;
