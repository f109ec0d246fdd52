#pragma once
// The menus' part of "MainScene", laid out for a 720x1280 portrait screen (the canvases scale it
// to others). Built after the board, whose main menu ("MainMenu" with the Drop control) it
// joins with the menus: the main menu gets the group fader the menus fade, and Drop is bound to
// MenuManager::DropBTN.
//
// On the heads-up canvas, "InGameMenu" (MenuManager.InGameMenuGO): the level label at the top,
// the coin counter top right ("CoinPanel": the plain CoinTXT, kept transparent, then the coin
// icon as its second child, then the visible CoinTXTyeni), the level progress bar below the
// level label, the level goal panel below that, the start hint in the sky under them, and in its
// place after a failed drop the reason (FailReason).
//
// The menus' own object becomes the overlay canvas, drawn and hit above the heads-up one: the
// onboarding banners, the win screen ("EndGameMenu": backdrop, top panel with the title, reward
// lines, its own coin counter the reward coins fly to (WinCoinCount), the next control "Next"), the fail screen ("FailMenu": backdrop, top panel, the retry
// control "Retry"), the video fail screen (restart control "Restart"), the templates of the
// money pop-up and the flying coin, and last the black cover. The play-time counter sits beside
// the managers.
#include "engine/scene/scene.h"

class MenuManager;

// `heads` is the heads-up canvas, `menus` the menus' manager (its object becomes the overlay).
// A scene that comes from a reload fades in from the black cover the reload left.
void BuildMenus(eng::Scene& scene, eng::GameObject& heads, MenuManager& menus, bool comesFromReload = false);
