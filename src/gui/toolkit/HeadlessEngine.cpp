/*
 * Resets the engine first, then lends it this object's canvas and front end before Begin.
 */
#include "gui/toolkit/HeadlessEngine.h"

#include "gui/toolkit/Engine.h"

namespace ui
{
HeadlessEngine::HeadlessEngine()
{
	Engine::ResetInstance();
	Engine &engine = Engine::Instance();
	engine.canvas = canvas.get();
	engine.frontEnd = &frontEnd;
	engine.Begin(WINDOWW, WINDOWH);
}
}
