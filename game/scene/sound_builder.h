#pragma once
// The sounds of "MainScene", bound as a scene's author binds them (no game rule plays a sound
// by name): every control clicks ("Click") except Buy, which the board binds itself ("Buy" when
// a scraper was bought), and Drop, whose press is heard as the drop starts; the sound toggle
// also stops the looping sounds when it mutes and starts the music again when it unmutes
// (muting by itself does not stop a sound that plays). The merge and gift bursts, the coin
// pop-ups and the flying coins, the win and fail screens play their sounds when they appear;
// DropSounds plays the drop and the scraping loop. Built last, over the whole scene.
#include "engine/scene/scene.h"

void BindSounds(eng::Scene& scene);
