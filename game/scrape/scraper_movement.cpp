/*
 * Overwrites the body's whole velocity, vertical part included, on each update.
 */
#include "game/scrape/scraper_movement.h"

void ScraperMovement::Update() { scraper->velocity = velocity; }
