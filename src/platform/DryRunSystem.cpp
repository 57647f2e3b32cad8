#include "platform/DryRunSystem.h"

#include <set>

#include "platform/IsBelow.h"

namespace morlune {

namespace {

// Stands for the lock where there is no home folder to hold its file: nobody else can be
// installing into a home that is not there.
class NoLockNeeded final : public HeldLock {};

fs::path key(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

constexpr fs::perms newFolderMode = fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec;
constexpr fs::perms newFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

}  // namespace

DryRunSystem::Place DryRunSystem::place(const fs::path& path) {
    const fs::path wanted = key(path);
    for (fs::path at = wanted;; at = at.parent_path()) {
        if (const auto found = nodes_.find(at); found != nodes_.end()) {
            const Node& node = found->second;
            const bool itself = at == wanted;
            switch (node.kind) {
                case Node::Kind::absent:
                    return {};
                case Node::Kind::file:
                case Node::Kind::folder:
                    // What was under a folder the dry run made or replaced has its own nodes.
                    return itself ? Place{.node = &node, .real = std::nullopt} : Place{};
                case Node::Kind::copyOf: {
                    const fs::path real =
                        itself ? node.source : node.source / wanted.lexically_relative(at);
                    if (!SystemWrapper::exists(real)) return {};
                    return {.node = itself && node.mode ? &node : nullptr, .real = real};
                }
            }
        }
        if (at == at.parent_path() || at.empty()) break;
    }
    if (!SystemWrapper::exists(wanted)) return {};
    return {.real = wanted};
}

bool DryRunSystem::isFolder(const fs::path& path, bool throughLink) {
    const Place at = place(path);
    if (at.real) {
        // As the disk does: a link to a folder is entered like the folder (dotfiles), except
        // where a walk down a tree passes it.
        std::error_code ignored;
        return fs::is_directory(throughLink ? fs::status(*at.real, ignored)
                                            : fs::symlink_status(*at.real, ignored));
    }
    return at.node && at.node->kind == Node::Kind::folder;
}

std::map<fs::path, DryRunSystem::Node> DryRunSystem::capture(const fs::path& path) {
    const fs::path at = key(path);
    std::map<fs::path, Node> tree;
    const Place self = place(at);
    if (self.real)
        tree[""] = Node{.kind = Node::Kind::copyOf,
                        .mode = self.node ? self.node->mode : std::nullopt,
                        .source = *self.real};
    else if (self.node)
        tree[""] = *self.node;
    for (const auto& [item, node] : nodes_)
        if (isBelow(item, at)) tree[item.lexically_relative(at)] = node;
    return tree;
}

void DryRunSystem::drop(const fs::path& path) {
    const fs::path at = key(path);
    std::erase_if(nodes_, [&](const auto& entry) { return isBelow(entry.first, at); });
    nodes_[at] = Node{.kind = Node::Kind::absent};
}

void DryRunSystem::put(const fs::path& path, std::map<fs::path, Node> tree) {
    const fs::path at = key(path);
    drop(at);
    for (auto& [relative, node] : tree) nodes_[relative.empty() ? at : at / relative] = node;
}

Status DryRunSystem::needsParentFolder(const fs::path& path) {
    const fs::path parent = key(path).parent_path();
    if (!exists(parent)) return Status::fromErrno(ENOENT, path.string());
    if (!isFolder(parent)) return Status::fromErrno(ENOTDIR, path.string());
    return Status::success();
}

Status DryRunSystem::mayChangeBeside(const fs::path& path, EntryChange change,
                                     const fs::path& reported) {
    const Status may = mayChangeEntriesOf(key(path).parent_path(), change);
    return may.ok() ? may : Status::fromErrno(may.osError(), reported.string());
}

Status DryRunSystem::putFile(const fs::path& path, const std::string& bytes, fs::perms mode) {
    if (isFolder(path)) return Status::fromErrno(EISDIR, path.string());
    if (Status parent = needsParentFolder(path); !parent.ok()) return parent;
    put(path, {{"", Node{.kind = Node::Kind::file, .bytes = bytes, .mode = mode}}});
    return Status::success();
}

bool DryRunSystem::exists(const fs::path& path) {
    return place(path).there();
}

bool DryRunSystem::isPlainFile(const fs::path& path) {
    const Place at = place(path);
    if (at.real) return SystemWrapper::isPlainFile(*at.real);
    return at.node && at.node->kind == Node::Kind::file;
}

std::optional<fs::perms> DryRunSystem::permissionsOf(const fs::path& path) {
    const Place at = place(path);
    if (at.node && at.node->mode) return at.node->mode;
    if (at.real) return SystemWrapper::permissionsOf(*at.real);
    return std::nullopt;
}

bool DryRunSystem::isWritable(const fs::path& path) {
    const Place at = place(path);
    // What the dry run made would be the user's own.
    return at.real ? SystemWrapper::isWritable(*at.real) : at.there();
}

Status DryRunSystem::protection(const fs::path& path) {
    const Place at = place(path);
    // What the dry run wrote would be the user's own, written anew.
    if (at.node || !at.real) return Status::success();
    const Status refused = SystemWrapper::protection(*at.real);
    return refused.ok() ? refused : Status::fromErrno(refused.osError(), path.string());
}

Status DryRunSystem::mayChangeEntriesOf(const fs::path& folder, EntryChange change) {
    const Place at = place(folder);
    // A folder the dry run made, copied or moved would be the user's own, made anew: only the
    // one standing as it is on the disk can refuse.
    if (!at.real || at.node || *at.real != key(folder)) return Status::success();
    return SystemWrapper::mayChangeEntriesOf(*at.real, change);
}

fs::path DryRunSystem::writtenThrough(const fs::path& path) {
    // As on the disk, a chain of links is followed so far and no further, so a loop ends at the
    // name reached.
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const Place at = place(target);
        std::error_code error;
        if (!at.real || !fs::is_symlink(fs::symlink_status(*at.real, error))) break;
        const fs::path next = fs::read_symlink(*at.real, error);
        if (error) break;
        target = key(target).parent_path() / next;
    }
    return target;
}

Status DryRunSystem::makeFolder(const fs::path& path) {
    std::vector<fs::path> lineage;
    for (fs::path at = key(path); !at.empty() && at != at.parent_path(); at = at.parent_path())
        lineage.push_back(at);
    for (auto at = lineage.rbegin(); at != lineage.rend(); ++at) {
        if (exists(*at)) {
            if (!isFolder(*at))
                return Status::fromErrno(*at == key(path) ? EEXIST : ENOTDIR, path.string());
            continue;
        }
        if (Status may = mayChangeBeside(*at, EntryChange::adding, path); !may.ok()) return may;
        put(*at, {{"", Node{.kind = Node::Kind::folder, .mode = newFolderMode}}});
    }
    return Status::success();
}

Status DryRunSystem::copy(const fs::path& from, const fs::path& to) {
    if (!exists(from)) return Status::fromErrno(ENOENT, from.string());
    if (exists(to)) return Status::fromErrno(EEXIST, to.string());
    if (Status parent = needsParentFolder(to); !parent.ok()) return parent;
    if (Status may = mayChangeBeside(to, EntryChange::adding, to); !may.ok()) return may;
    put(to, capture(from));
    return Status::success();
}

Status DryRunSystem::move(const fs::path& from, const fs::path& to) {
    if (!exists(from)) return Status::fromErrno(ENOENT, from.string());
    if (exists(to)) return Status::fromErrno(EEXIST, to.string());
    if (Status parent = needsParentFolder(to); !parent.ok()) return parent;
    for (const auto& [side, change] :
         {std::pair{from, EntryChange::replacing}, std::pair{to, EntryChange::adding}})
        if (Status may = mayChangeBeside(side, change, from); !may.ok()) return may;
    auto tree = capture(from);
    drop(from);
    put(to, std::move(tree));
    return Status::success();
}

Status DryRunSystem::exchange(const fs::path& first, const fs::path& second) {
    if (!exists(first)) return Status::fromErrno(ENOENT, first.string());
    if (!exists(second)) return Status::fromErrno(ENOENT, second.string());
    for (const auto& side : {first, second})
        if (Status may = mayChangeBeside(side, EntryChange::replacing, first); !may.ok())
            return may;
    auto firstTree = capture(first);
    auto secondTree = capture(second);
    put(first, std::move(secondTree));
    put(second, std::move(firstTree));
    return Status::success();
}

Status DryRunSystem::remove(const fs::path& path, const fs::path& within) {
    if (!exists(path)) return Status::fromErrno(ENOENT, path.string());
    if (isPlainFile(path))
        if (Status refused = protection(path); !refused.ok()) return refused;
    if (Status may = mayChangeBeside(path, EntryChange::replacing, path); !may.ok()) return may;
    // The real removal finds its way from `within` without leaving it through a link; the folders
    // on the way are real ones here whenever they hold a link.
    std::error_code error;
    const fs::path way = fs::weakly_canonical(key(path).parent_path(), error);
    const fs::path base = fs::weakly_canonical(within, error);
    if (!error && way != base && !isBelow(way, base))
        return Status::failure(EXDEV, path.string() + ": the way there leads out of " +
                                          within.string() + " through a symbolic link");
    drop(path);
    return Status::success();
}

Result<std::vector<std::string>> DryRunSystem::list(const fs::path& folder) {
    const Place at = place(folder);
    if (!at.there()) return Status::fromErrno(ENOENT, folder.string());
    if (!isFolder(folder)) return Status::fromErrno(ENOTDIR, folder.string());
    std::set<std::string> names;
    if (at.real) {
        const auto real = SystemWrapper::list(*at.real);
        if (!real.ok()) return real.status();
        names.insert(real.value().begin(), real.value().end());
    }
    const fs::path parent = key(folder);
    for (const auto& [item, node] : nodes_) {
        if (item.parent_path() != parent) continue;
        if (node.kind == Node::Kind::absent || !place(item).there())
            names.erase(item.filename().string());
        else
            names.insert(item.filename().string());
    }
    return std::vector<std::string>(names.begin(), names.end());
}

Status DryRunSystem::setMode(const fs::path& path, fs::perms mode) {
    auto tree = capture(path);
    if (tree.empty() || !exists(path)) return Status::fromErrno(ENOENT, path.string());
    tree[""].mode = mode;
    put(path, std::move(tree));
    return Status::success();
}

std::vector<fs::path> DryRunSystem::walk(const fs::path& folder) {
    std::vector<fs::path> items;
    const auto names = list(folder);
    if (!names.ok()) return items;
    for (const auto& name : names.value()) {
        const fs::path item = folder / name;
        items.push_back(item);
        if (isFolder(item, false)) {
            const auto below = walk(item);
            items.insert(items.end(), below.begin(), below.end());
        }
    }
    return items;
}

Result<std::string> DryRunSystem::readFile(const fs::path& path) {
    // Through a link, what the dry run wrote where it leads, as a later read on the disk would.
    const Place at = place(writtenThrough(path));
    if (at.real) return SystemWrapper::readFile(*at.real);
    if (!at.node) return Status::fromErrno(ENOENT, path.string());
    if (at.node->kind == Node::Kind::folder) return Status::fromErrno(EISDIR, path.string());
    return at.node->bytes;
}

Status DryRunSystem::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    // A link stays; the file it leads to is what changes.
    const fs::path target = writtenThrough(path);
    if (isFolder(target)) return Status::fromErrno(EISDIR, path.string());
    if (const Status refused = protection(target); !refused.ok())
        return Status::fromErrno(refused.osError(), path.string());
    if (Status may = mayChangeBeside(target, EntryChange::replacing, path); !may.ok()) return may;
    const auto mode = isPlainFile(target) ? permissionsOf(target) : std::nullopt;
    return putFile(target, bytes, mode.value_or(newFileMode));
}

Status DryRunSystem::replaceFiles(const std::vector<FileToPlace>& files) {
    // As on the disk: each is checked, then each written beside its place, and only then are
    // they put in place, so that a failure on the way leaves every one as it was.
    for (const auto& file : files) {
        if (isFolder(file.path, false)) return Status::fromErrno(EISDIR, file.path.string());
        if (isPlainFile(file.path))
            if (Status refused = protection(file.path); !refused.ok()) return refused;
    }
    for (const auto& file : files) {
        if (Status parent = needsParentFolder(file.path); !parent.ok()) return parent;
        if (Status may = mayChangeBeside(file.path, EntryChange::replacing, file.path); !may.ok())
            return may;
    }
    for (const auto& file : files)
        if (Status put = putFile(file.path, file.bytes, file.mode); !put.ok()) return put;
    return Status::success();
}

Status DryRunSystem::writeNewFile(const fs::path& path, const std::string& bytes) {
    if (Status may = mayChangeBeside(path, EntryChange::adding, path); !may.ok()) return may;
    if (exists(path)) return Status::fromErrno(EEXIST, path.string());
    return putFile(path, bytes, fs::perms::owner_read | fs::perms::owner_write);
}

Result<std::unique_ptr<HeldLock>> DryRunSystem::tryLockExclusively(const fs::path& path) {
    if (SystemWrapper::exists(path.parent_path())) return target().tryLockExclusively(path);
    return std::unique_ptr<HeldLock>(std::make_unique<NoLockNeeded>());
}

ToolRun DryRunSystem::runTool(const fs::path& tool, const std::vector<std::string>&) {
    // Taken as done where the real run could start it: a program is there to run. A tool the
    // machine lacks is as absent here as in the real run, which then notes nothing.
    // A link there is taken to lead to one.
    constexpr auto executable =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const bool runnable = SystemWrapper::exists(tool) &&
                          (!SystemWrapper::isPlainFile(tool) ||
                           (SystemWrapper::permissionsOf(tool).value_or(fs::perms::none) &
                            executable) != fs::perms::none);
    return ToolRun{.started = runnable, .exitStatus = runnable ? 0 : -1, .output = {}};
}

}  // namespace morlune
