// AirModel: pressure, air velocity and ambient heat per cell of the field, and the fluid step that evolves them.
#pragma once

#include "simulation/SimulationConfig.h"

#include <array>
#include <cstdint>

class Simulation;

// The values of AirModel::airMode.
constexpr int AIR_MODE_ON = 0;
constexpr int AIR_MODE_PRESSURE_OFF = 1;
constexpr int AIR_MODE_VELOCITY_OFF = 2;
constexpr int AIR_MODE_OFF = 3;
constexpr int AIR_MODE_NO_UPDATE = 4;

// A cell of blockAirHeat with this bit set stops ambient heat; the bits below it count the particles
// that held their heat in the cell this frame.
constexpr uint8_t BLOCK_AIR_HEAT_BIT = 8;

class AirModel
{
public:
	using CellMap = float[YCELLS][XCELLS];
	using CellBytes = uint8_t[YCELLS][XCELLS];

	explicit AirModel(Simulation &simulation);
	AirModel(const AirModel &) = delete;
	AirModel &operator=(const AirModel &) = delete;

	void MakeKernel();
	// Zeroes pressure and both velocities.
	void Clear();
	void SetAmbientHeatAll();
	// Flips the sign of pressure and both velocities.
	void Invert();
	void UpdateAir();
	void UpdateAirHeat();
	// Adds the particles' share to the block maps, once after a save has been loaded.
	void RecalculateBlockAirMaps();

	Simulation &sim;
	int32_t airMode;
	float ambientAirTemp;  // kelvin: the border of the ambient-heat map and the fill of SetAmbientHeatAll
	// The simulation's own cell maps; the simulation points these at them right after building the model.
	uint8_t (*wallMap)[XCELLS];
	uint8_t (*electricityMap)[XCELLS];
	float (*fanVelocityX)[XCELLS];
	float (*fanVelocityY)[XCELLS];
	CellMap velocityX;  // cells per step, positive to the right
	// newVelocityX, newVelocityY and newPressure hold the step's results only for the rows it works out; the other
	// rows are stale.
	CellMap newVelocityX;
	CellMap velocityY;  // cells per step, positive downwards
	CellMap newVelocityY;
	CellMap pressure;  // 0 is ambient; held within -256 to 256
	CellMap newPressure;
	CellMap ambientHeat;  // kelvin
	CellMap newAmbientHeat;
	CellBytes blockAir;  // nonzero: the cell stops air
	CellBytes blockAirHeat;
	float kernel[3][3];  // smoothing weights, [dy + 1][dx + 1]

private:
	// Per row: whether its pressure and both velocities are all +0, bit for bit.
	using QuietRows = std::array<bool, YCELLS>;

	void DampBorder();
	void ClearBlockedFaces();
	QuietRows FindQuietRows() const;
	void PressureFromDivergence(QuietRows &quiet);
	void VelocityFromGradient(QuietRows &quiet);
	QuietRows FindStillRows(const QuietRows &quiet) const;
	void SmoothRow(int y);
	void SmoothBorderCell(int x, int y);
	void SmoothInteriorRow(int y);
	void AdvectCell(int x, int y);
	void AdvectFourCells(int x, int y);
	void WalkToFirstWall(int x, int y, float dx, float dy, float &sourceX, float &sourceY) const;
	void SmoothAndAdvectHeatCell(int x, int y);
};
