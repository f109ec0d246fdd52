#include "game/scrape/stun_scrape_controller.h"
