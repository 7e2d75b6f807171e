#include "game/flip_pages.hpp"

#include "game/globals.hpp"
#include "machine/screen.hpp"

void flip_pages() {
    setactivepage(active);
    active = static_cast<int16_t>(1 - active);
    setvisualpage(active);
    clearviewport();
}
