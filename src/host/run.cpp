/*
 * Runs the game inside a machine's scope and turns a RunEnded exception into the exit status; a
 * plain return gives 0.
 */
#include "host/run.hpp"

#include "machine/machine.hpp"

namespace platform {

int run_game(Backend& backend, Trace& trace, KeyObserver* observer, uint64_t frames, void (*game)()) {
    Machine machine(backend, trace, frames, observer);
    int status = 0;
    {
        MachineScope scope(machine);
        try {
            game();
        } catch (const RunEnded& ended) {
            status = ended.status;
        }
    }
    if (machine.graphics_open()) backend.close();
    return status;
}

}  // namespace platform
