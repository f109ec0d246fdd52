/*
 * Switches one object on to arm and off to spend.
 */
#include "game/scrape/line_killer.h"

void LineKiller::Respawn() { setactiveParent->SetActive(true); }

void LineKiller::BOOM() { setactiveParent->SetActive(false); }
