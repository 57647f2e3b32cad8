#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Files.h"

namespace morlune {

// Replaces the item at `destination` (a file or a whole tree) with a new one made beside it, so
// that `destination` holds the old item or the new one, whole, at every moment: the new item is
// made under a staged name and swapped in, and the old one waits under the staged or the
// retired name until it is dropped or put back. Both names lie beside `destination`, in the same
// file system, and are hidden (".<name>.installing", ".<name>.replaced"), so that editors and
// file managers skip them.
class StagedReplacement {
  public:
    StagedReplacement(Files& files, fs::path destination)
        : files_(files),
          destination_(std::move(destination)),
          staged_(stagedFor(destination_)),
          retired_(retiredFor(destination_)) {}

    // The two names a swap of `destination` uses.
    static fs::path stagedFor(const fs::path& destination);
    static fs::path retiredFor(const fs::path& destination);
    // The name of the item whose swap left the name `leftover` beside it; none for a name that
    // no swap uses.
    static std::optional<std::string> swappedItemOf(const std::string& leftover);

    // A run killed between the two renames of a swap left the old item whole under `retired`
    // and none in place: it goes back. Then both names are cleared for this run.
    void clearLeftovers();
    // Makes the new item with `make`, which is handed the staged name, and swaps it in. On a
    // failure nothing of the new item is left and `destination` is as it was; the failure names
    // `destination`, the name the user knows, not the staged one.
    Status swapIn(const std::function<Status(const fs::path& staged)>& make);
    // The new item stays: the old one goes. One that cannot be removed does no harm beside the
    // new item and goes with the next run's `clearLeftovers`; the failure says where it lies.
    Status dropOld();
    // Undoes a swap: the old item goes back in place, or, where there was none, the new one
    // goes away.
    Status putBackOld();

  private:
    // Puts `staged_` at `destination_`, with the old item, if any, left at `staged_` or
    // `retired_`.
    Status exchangeWithOld();

    Files& files_;
    fs::path destination_;
    fs::path staged_;
    fs::path retired_;
};

}  // namespace morlune
