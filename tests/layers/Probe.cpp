// Includes one header, named by the build, and nothing else: a probe of whether a library may see
// that header.
#include PROBE_HEADER
