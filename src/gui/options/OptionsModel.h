// OptionsModel: every setting of the options screen, read from and written to where it lives (the simulation,
// the game model, the engine's display settings or the client's preferences), with its views told after each
// change.
#pragma once

#include <vector>

class GameModel;
class OptionsView;
class Simulation;

class OptionsModel
{
public:
	explicit OptionsModel(GameModel *gameModel);
	virtual ~OptionsModel() = default;

	// Tells the view the current settings at once.
	void AddObserver(OptionsView *view);

	bool GetHeatSimulation() const;
	void SetHeatSimulation(bool enabled);
	bool GetAmbientHeatSimulation() const;
	void SetAmbientHeatSimulation(bool enabled);
	bool GetNewtonianGravity() const;
	void SetNewtonianGravity(bool enabled);
	bool GetWaterEqualisation() const;
	void SetWaterEqualisation(bool enabled);
	int GetAirMode() const;
	void SetAirMode(int mode);
	int GetGravityMode() const;
	void SetGravityMode(int mode);
	int GetEdgeMode() const;
	void SetEdgeMode(int mode);
	int GetScale() const;
	void SetScale(int scale);
	bool GetResizable() const;
	void SetResizable(bool resizable);
	bool GetFullscreen() const;
	void SetFullscreen(bool fullscreen);
	bool GetAltFullscreen() const;
	void SetAltFullscreen(bool altFullscreen);
	bool GetForceIntegerScaling() const;
	void SetForceIntegerScaling(bool forceIntegerScaling);
	bool GetFastQuit() const;
	void SetFastQuit(bool fastQuit);
	int GetDecoSpace() const;
	void SetDecoSpace(int space);
	bool GetShowAvatars() const;
	void SetShowAvatars(bool showAvatars);
	bool GetMouseClickRequired() const;
	void SetMouseClickRequired(bool required);
	bool GetIncludePressure() const;
	void SetIncludePressure(bool include);
	bool GetPerfectCircle() const;
	void SetPerfectCircle(bool perfect);

private:
	// Not owned.
	GameModel *gameModel;
	Simulation *simulation;
	std::vector<OptionsView *> observers;

	// Every view, in registration order; the list may grow while it is told.
	void Notify();
};
