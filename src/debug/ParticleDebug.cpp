/*
 * Runs one simulation frame in pieces. The shared cursor is sim->debugNextParticle: at 0 the next
 * step opens a frame with BeginFrame, otherwise the step resumes at that slot. Debug picks one of
 * two steppers, and both call EndFrame and reset the cursor once the list is exhausted.
 */
#include "debug/ParticleDebug.h"

#include "common/StringBuilder.h"
#include "gui/game/GameModel.h"
#include "simulation/Simulation.h"

#include <algorithm>

namespace
{
constexpr int KEY_F = 102;
}

ParticleDebug::ParticleDebug(int id, Simulation *sim, GameModel *model) :
	DebugInfo(id),
	sim(sim),
	model(model)
{
}

void ParticleDebug::Draw()
{
}

void ParticleDebug::Debug(int mode, int x, int y)
{
	int start = sim->debugNextParticle;
	// Reloading waits for a cursor of 0, when no half-finished pass depends on the slot order.
	if (start == 0 && sim->particleOrderDirty)
	{
		model->ReloadParticleOrder();
		sim->particleOrderDirty = 0;
	}
	if (mode == 0 && sim->particleCount == 0)
	{
		return;
	}
	if (start == 0)
	{
		sim->framerender = 1;
		sim->BeginFrame();
		sim->framerender = 0;
	}
	if (mode == 0)
	{
		StepUntilChange(start);
		return;
	}
	StepToPoint(start, x, y);
}

void ParticleDebug::StepUntilChange(int start)
{
	for (int slot = start;; slot++)
	{
		// Each pass spans a run of empty slots and the occupied one that ends it.
		int end = slot;
		while (end < MAX_PARTICLES && !sim->parts[end].type)
		{
			end++;
		}
		sim->UpdateParticles(slot, end);
		if (end == MAX_PARTICLES)
		{
			model->Log("End of particles reached, updated sim", false);
			sim->EndFrame();
			sim->debugNextParticle = 0;
			return;
		}
		if (sim->particlesChanged)
		{
			FinishFrameAfter(end);
			return;
		}
		slot = end;
	}
}

void ParticleDebug::StepToPoint(int start, int x, int y)
{
	int end = MAX_PARTICLES;
	if (x >= 0 && x < XRES && y >= 0 && y < YRES)
	{
		uint32_t entry = sim->pmap[y][x];
		int index = int(entry >> PMAPBITS);
		// An empty spot, or a particle the cursor has already passed, leaves end at MAX_PARTICLES,
		// so the rest of the frame runs.
		if (entry && index >= start)
		{
			end = index;
		}
	}
	if (end == MAX_PARTICLES)
	{
		model->Log(String::Build("Updated particles from #", start, " to end, updated sim"), false);
	}
	else
	{
		model->Log(String::Build("Updated particles #", start, " through #", end), false);
	}
	sim->UpdateParticles(start, end);
	FinishFrameAfter(end);
}

void ParticleDebug::FinishFrameAfter(int end)
{
	// An end of MAX_PARTICLES - 1 leaves no slot to resume at, so it closes the frame too.
	if (end > MAX_PARTICLES - 2)
	{
		sim->EndFrame();
		sim->debugNextParticle = 0;
		return;
	}
	sim->debugNextParticle = end + 1;
}

bool ParticleDebug::KeyPress(int key, int, bool shift, bool ctrl, bool alt, ui::Point mouse)
{
	if (key != KEY_F)
	{
		return true;
	}
	// Every F press pauses, even with Ctrl, which then goes on to the game.
	model->SetPaused(true);
	if (alt)
	{
		Debug(0, 0, 0);
		return false;
	}
	if (shift)
	{
		// Clamped before the zoom conversion, so a pointer outside the field picks its nearest
		// edge.
		ui::Point clamped(std::clamp(mouse.X, 0, XRES - 1), std::clamp(mouse.Y, 0, YRES - 1));
		ui::Point field = model->AdjustZoomCoords(clamped);
		Debug(1, field.X, field.Y);
		return false;
	}
	if (ctrl)
	{
		return true;
	}
	int resume = sim->debugNextParticle;
	if (resume > 0)
	{
		sim->FinishDebugStep();
		model->Log(String::Build("Updated particles from #", resume, " to end, updated sim"), false);
	}
	else
	{
		model->FrameStep(1);
	}
	return false;
}
