#!/bin/sh
# Each folder of src/ may include its own headers and those of the layers below it, never one
# above: engine, then wiring and extension, then core, then ui, then app (which loads the window
# module at run time).
cd "$(dirname "$0")/../src" || exit 2
allowed() {
    case $1 in
        engine) echo "engine" ;;
        wiring | extension) echo "engine $1" ;;
        core) echo "engine wiring extension core" ;;
        ui) echo "engine wiring extension core ui" ;;
        # The entry loads the window module at run time and names its entry point.
        app) echo "engine wiring extension core ui app" ;;
    esac
}
status=0
for layer in engine wiring extension core app ui; do
    grep -rnoE '#include "[a-z]+/' "$layer" | while IFS= read -r hit; do
        target=${hit##*\"}
        target=${target%/}
        case " $(allowed "$layer") " in
            *" $target "*) ;;
            *) echo "$hit: $layer must not include $target" ;;
        esac
    done
done | grep . && status=1
exit $status
