// The six quick options of the game screen; their state is read from the simulation and the model each time.
#pragma once

#include "gui/game/QuickOption.h"

class GameController;

class SandEffectOption : public QuickOption
{
public:
	explicit SandEffectOption(GameModel *model);
	bool GetToggle() const override;
	void Perform() override;
};

class DrawGravOption : public QuickOption
{
public:
	explicit DrawGravOption(GameModel *model);
	bool GetToggle() const override;
	void Perform() override;
};

class DecorationsOption : public QuickOption
{
public:
	explicit DecorationsOption(GameModel *model);
	bool GetToggle() const override;
	void Perform() override;
};

class NGravityOption : public QuickOption
{
public:
	explicit NGravityOption(GameModel *model);
	bool GetToggle() const override;
	void Perform() override;
};

class AHeatOption : public QuickOption
{
public:
	explicit AHeatOption(GameModel *model);
	bool GetToggle() const override;
	void Perform() override;
};

// Opens the console; never shown as pressed.
class ConsoleShowOption : public QuickOption
{
public:
	ConsoleShowOption(GameModel *model, GameController *controller);
	bool GetToggle() const override;
	void Perform() override;

private:
	GameController *controller;
};
