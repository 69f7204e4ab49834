// The lookup of the renderer's decoration switches, installed by the renderer.
#include "simulation/DecorationSwitches.h"

DecorationSwitches (*decorationSwitchesOf)(Renderer* renderer) = nullptr;

DecorationSwitches RendererDecorationSwitches(Renderer* renderer)
{
	return decorationSwitchesOf ? decorationSwitchesOf(renderer) : DecorationSwitches{};
}
