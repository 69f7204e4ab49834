// The process-wide script update modes and the forwarding of script updates to the scripting interface.
#include "simulation/ElementScripts.h"

int32_t ElementScripts::updateModes[PT_NUM] = {};
ScriptUpdateCallback ElementScripts::update = nullptr;

int LuaElementUpdate(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts)
{
	if (!ElementScripts::update)
	{
		return 0;
	}
	return ElementScripts::update(sim, i, x, y, s, nt, parts);
}
