#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "contract/Descriptor.h"
#include "platform/Status.h"

namespace morlune::posix {

namespace fs = std::filesystem;

// How root keeps to trees that only root controls. Every folder on the way from `/` is opened
// from the one before it without following a link and checked on its descriptor: it belongs to
// root, and neither its group nor others may write into it, unless it is sticky (as /tmp), where
// the next item, being root's too, is out of their reach. A link on the way is followed only when
// it is root's and everything its target leads through passes the same check. What root then
// changes is named from the last verified descriptor, so no rename, new folder or link made by
// another user, before the check or meanwhile, can turn root's changes into a tree of theirs.

// A folder open for as long as anything reached through it needs it.
using OpenFolder = std::shared_ptr<const Descriptor>;

// The folders root verified so far in one run, open, by their real paths. A later walk that
// finds the very same folder (device and inode) at a name on its way takes the open one up,
// checked again, rather than opening it anew.
class VerifiedFolders {
  public:
    OpenFolder find(const fs::path& real) const;
    void keep(const fs::path& real, OpenFolder folder);

  private:
    std::map<fs::path, OpenFolder> open_;
};

// An item that puts a tree out of root's sole control.
struct Untrusted {
    fs::path item;  // its real path, links resolved
    uid_t owner;
    // Root's, but a folder its group or others may write into without the sticky bit: they may
    // rename or replace what root finds there.
    bool sharedFolder;
};

// The first item on the way to `place` that is not root's alone, links followed as above; none
// when every item that exists is. Where something is missing the way ends: whatever root creates
// from there is its own. Folders `verified` holds are taken up, those it opens kept there.
std::optional<Untrusted> firstUntrusted(const fs::path& place, VerifiedFolders& verified);

// Called with a folder's path just before root creates it.
using BeforeCreating = std::function<void(const fs::path& folder)>;

// An item reached through a verified folder.
struct Reached {
    OpenFolder folder;  // the folder that holds it, verified; none when reached by its path
    fs::path real;      // where it really is: the folder's real path, then its name
    // What a system call is handed to reach it: /proc/self/fd/<folder>/<name>, which the kernel
    // resolves through the descriptor, not through any folder's name; the path itself when
    // reached by path.
    fs::path path;
};

// What to do with a link at the last name.
enum class AtTheLink {
    stay,    // the link itself is what is reached
    follow,  // what it leads to, checked as every folder on the way
};

// `path` reached through folders only root controls, taking up those `verified` holds and keeping
// there the ones it opens. Fails with EACCES for an untrusted item on the way, ENOENT for a
// missing folder, ELOOP for too many links.
Result<Reached> reachAsRoot(const fs::path& path, AtTheLink atTheLink, VerifiedFolders& verified);

// The folder `folder` opened the same way, creating what is missing: each new folder is made
// from its parent's descriptor, then opened and checked like any other (one that someone else
// made first is checked, never trusted). `beforeCreating` runs before each is made.
Result<OpenFolder> folderAsRoot(const fs::path& folder, bool create, VerifiedFolders& verified,
                                const BeforeCreating& beforeCreating = {});

// The path that the kernel resolves through `folder`, not through any folder's name.
fs::path pathThrough(const Descriptor& folder);

// Why a folder, open as `fd`, is not root's alone; none when it is.
std::optional<Untrusted> untrustedFolder(int fd, const fs::path& shown);

// `status` with `reached` at the start of its description put back as `shown`.
Status describedAs(Status status, const fs::path& reached, const fs::path& shown);

}  // namespace morlune::posix
