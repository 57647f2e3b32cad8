#!/bin/sh
# The build keeps each library of src/ to the headers of the layers it links to (src/CMakeLists.txt).
# What it cannot see is a relative include that climbs out of its folder ("../core/…"): the
# compiler finds that beside the including file, whatever the library links to. None may exist.
cd "$(dirname "$0")/../.." || exit 2
if grep -rnE '#[[:space:]]*include[[:space:]]*"[^"]*\.\./' src payload; then
    echo "an include above climbs out of its folder; name the header by its folder instead" >&2
    exit 1
fi
