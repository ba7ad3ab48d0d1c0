#pragma once

#include <utility>

namespace velmo::core {

/// Runs a clean-up step when the scope is left, by a return or by an exception, unless dismissed
/// first (a clean-up that only a failure needs). The step runs from a destructor, so it must not
/// throw.
template <typename CleanUp>
class ScopeGuard {
public:
    explicit ScopeGuard(CleanUp cleanUp) noexcept : cleanUp_(std::move(cleanUp)) {}
    ~ScopeGuard()
    {
        if (active_)
            cleanUp_();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    /// The scope succeeded: the clean-up is not needed.
    void dismiss() noexcept { active_ = false; }

private:
    CleanUp cleanUp_;
    bool active_ = true;
};

} // namespace velmo::core
