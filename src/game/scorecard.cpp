/*
 * Defines the one scorecard that the game adds to and the host reads.
 */
#include "game/scorecard.hpp"

Scorecard scorecard;
