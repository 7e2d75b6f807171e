#include "core/run_ahead.hpp"

#include <string>

namespace platform {

void RunAhead::step(GameCore& core) {
    core.step();
    ahead_ = false;
    std::string error;
    // A run that cannot be kept (its scenes did not fit in their room) is
    // shown as it is.
    if (frames_ == 0 || core.ended() || !core.save(state_, error)) return;
    core.set_quiet(true);
    for (int i = 0; i < frames_ && !core.ended(); ++i) core.step();
    page_ = core.page();
    core.set_quiet(false);
    ahead_ = core.load(state_, error);
}

const Page& RunAhead::page(const GameCore& core) const { return ahead_ && !core.ended() ? page_ : core.page(); }

}  // namespace platform
