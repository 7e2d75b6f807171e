#pragma once

// The game's own main: open graphics, run challenges until the player
// declines another, close graphics.
void run_challenges();
