#pragma once

// Starts every frame: draw on page `active`, show the other page (the frame
// drawn last), clear the page about to be drawn.
void flip_pages();
