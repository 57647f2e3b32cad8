#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

namespace morlune {

// The outcome of one system operation. A failure carries the OS error number and a description
// that names the path it concerns ("<path>: <OS text>"), ready to follow a message prefix.
class [[nodiscard]] Status {
  public:
    static Status success() { return Status(0, {}); }
    static Status failure(int osError, std::string description) {
        return Status(osError == 0 ? EIO : osError, std::move(description));
    }
    // A failure for `path` from errno-style `osError`, described with the OS text.
    static Status fromErrno(int osError, const std::string& path);

    bool ok() const { return osError_ == 0; }
    int osError() const { return osError_; }
    bool isNotFound() const { return osError_ == ENOENT; }
    const std::string& description() const { return description_; }

  private:
    Status(int osError, std::string description)
        : osError_(osError), description_(std::move(description)) {}

    int osError_;
    std::string description_;
};

// A value or the failure that prevented it.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)), status_(Status::success()) {}
    Result(Status failure) : status_(std::move(failure)) {}

    bool ok() const { return status_.ok(); }
    const Status& status() const { return status_; }
    const T& value() const { return *value_; }
    T& value() { return *value_; }

  private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace morlune
