#include "game/game.hpp"

// Starts every frame: draw on page `active`, show the other page (the frame
// drawn last), clear the page about to be drawn.
void Game::flip() {
    setactivepage(active);
    active = static_cast<int16_t>(1 - active);
    setvisualpage(active);
    clearviewport();
}
