/*
 * Replaces an item on disk by building the new one under a hidden name beside it and then swapping
 * the two. After swapIn the old item lies under the staged name, or under the retired one where
 * the file system can't exchange in one step. It stays there until the caller settles the matter
 * with dropOld, or with putBackOld to undo. clearLeftovers mends what a killed run left under
 * either name.
 */
#include "domain/StagedReplacement.h"

#include "platform/HiddenBeside.h"

namespace morlune {

namespace {
constexpr std::string_view stagedSuffix = ".installing";
constexpr std::string_view retiredSuffix = ".replaced";
}  // namespace

fs::path StagedReplacement::stagedFor(const fs::path& destination) {
    return hiddenBeside(destination, stagedSuffix);
}

fs::path StagedReplacement::retiredFor(const fs::path& destination) {
    return hiddenBeside(destination, retiredSuffix);
}

// ".Morlune.app.installing" has 23 characters; without the dot and the 11 of the suffix,
// "Morlune.app" remains. The size check refuses a name with nothing between the two.
std::optional<std::string> StagedReplacement::swappedItemOf(const std::string& leftover) {
    for (const std::string_view suffix : {stagedSuffix, retiredSuffix})
        if (leftover.size() > 1 + suffix.size() && leftover.starts_with(".") &&
            leftover.ends_with(suffix))
            return leftover.substr(1, leftover.size() - 1 - suffix.size());
    return std::nullopt;
}

void StagedReplacement::clearLeftovers() {
    // A retired item without a destination means a run ended between the two moves of
    // exchangeWithOld. It must go back before dropOld, which would delete the only copy.
    if (!files_.exists(destination_) && files_.exists(retired_))
        (void)files_.move(retired_, destination_);
    (void)dropOld();
}

Status StagedReplacement::swapIn(const std::function<Status(const fs::path& staged)>& make) {
    Status made = make(staged_);
    if (made.ok()) made = exchangeWithOld();
    if (made.ok()) return made;
    if (files_.exists(staged_)) (void)files_.remove(staged_, staged_.parent_path());
    std::string description = made.description();
    // Errors then name the place the caller knows. The search restarts from the front each time,
    // so it relies on the destination's path not containing the staged one.
    for (size_t at; (at = description.find(staged_.string())) != std::string::npos;)
        description.replace(at, staged_.string().size(), destination_.string());
    return Status::failure(made.osError(), description);
}

Status StagedReplacement::exchangeWithOld() {
    if (!files_.exists(destination_)) return files_.move(staged_, destination_);
    Status swapped = files_.exchange(staged_, destination_);
    // Success and every other error are final; only a missing exchange leads on to the two moves.
    if (swapped.osError() != ENOTSUP) return swapped;
    // Without a swap in one step, there is a moment with nothing in place; the retired item
    // stays whole meanwhile, and the next run puts it back should this one be killed then.
    if (Status moved = files_.move(destination_, retired_); !moved.ok()) return moved;
    if (Status placed = files_.move(staged_, destination_); !placed.ok()) {
        (void)files_.move(retired_, destination_);
        return placed;
    }
    return Status::success();
}

// A failure doesn't stop the loop, so the other name is still tried; the last failure is returned.
Status StagedReplacement::dropOld() {
    Status dropped = Status::success();
    for (const auto& old : {staged_, retired_})
        if (files_.exists(old))
            if (Status removed = files_.remove(old, old.parent_path()); !removed.ok())
                dropped = removed;
    return dropped;
}

// Only for use before dropOld: with no old item under either name, it takes the destination for
// newly added and removes it.
Status StagedReplacement::putBackOld() {
    for (const auto& old : {staged_, retired_}) {
        if (!files_.exists(old)) continue;
        // The exchange leaves the new item under the old one's hidden name, where it is then
        // deleted.
        Status back = files_.exchange(old, destination_);
        if (back.osError() == ENOTSUP) {
            if (Status removed = files_.remove(destination_, destination_.parent_path());
                !removed.ok())
                return removed;
            return files_.move(old, destination_);
        }
        if (back.ok()) (void)files_.remove(old, old.parent_path());
        return back;
    }
    return files_.remove(destination_, destination_.parent_path());
}

}  // namespace morlune
