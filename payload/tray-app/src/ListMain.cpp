// The list's module: `morlune list` as it follows changes and other machines (ListModule.h).
#include <type_traits>

#include "ListModule.h"
#include "TerminalList.h"

extern "C" __attribute__((visibility("default"))) int morlune_list_main(
    const std::filesystem::path& folder, morlune::tray_app::ListOptions options,
    morlune::Language language, int argc, char** argv) {
    using namespace morlune::tray_app;
    static_assert(std::is_same_v<decltype(&morlune_list_main), ListModuleMain>);
    return runList(folder, options, language, argc, argv);
}
