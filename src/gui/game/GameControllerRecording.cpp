// Recording of drawn frames: the controller's requests, and the end of a recording of one frame's particles.
#include "gui/game/GameController.h"

#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "simulation/Simulation.h"

int GameController::Record(bool record, bool particles)
{
	return view->Record(record, particles);
}

int GameController::GetRecordInterval() const
{
	return view->GetRecordInterval();
}

void GameController::SetRecordInterval(int interval)
{
	view->SetRecordInterval(interval);
}

void GameController::EndParticleRecording()
{
	if (!view->IsRecordingParticles() || model->GetSimulation()->debugNextParticle != 0)
	{
		return;
	}
	view->Record(false, true);
	model->SetDebugStepping(false);
}
