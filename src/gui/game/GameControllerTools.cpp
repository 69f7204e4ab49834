// The controller's tools, drawing, brushes, zoom, replace flags and undo history.
#include "gui/game/GameController.h"

#include "client/Client.h"
#include "graphics/Renderer.h"
#include "gui/game/Brush.h"
#include "gui/game/GameModel.h"
#include "gui/game/InterfaceTools.h"
#include "gui/game/Menu.h"
#include "gui/game/Tool.h"
#include "simulation/Simulation.h"
#include "simulation/Snapshot.h"

#include <algorithm>
#include <new>

namespace
{
// AdjustBrushSize keeps each radius within 0 and this value; SetBrushRadius passes its radius on
// as given.
constexpr int MAX_BRUSH_RADIUS = 200;
constexpr int MIN_ZOOM_SIZE = 5;
constexpr int MAX_ZOOM_SIZE = 64;
// Upper bound for the side of the zoom window in screen pixels. AdjustZoomSize divides it by the
// scope size to get a whole factor, so sizes 5 to 64 give factors 51 down to 4.
constexpr int ZOOM_PIXELS = 256;

ui::Point ClampToField(ui::Point position)
{
	return ui::Point(std::clamp(position.X, 0, XRES - 1), std::clamp(position.Y, 0, YRES - 1));
}

template<class Value>
uint64_t VectorBytes(const std::vector<Value> &values)
{
	return uint64_t(values.size()) * sizeof(Value);
}

// What a snapshot holds in memory, near enough to keep the history within its budget.
uint64_t SnapshotBytes(const Snapshot &snapshot)
{
	// Counts the elements in use, not the spare capacity of the vectors, and leaves out the
	// authors record.
	return sizeof(Snapshot) + VectorBytes(snapshot.pressure) + VectorBytes(snapshot.velocityX) +
		VectorBytes(snapshot.velocityY) + VectorBytes(snapshot.ambientHeat) + VectorBytes(snapshot.particles) +
		VectorBytes(snapshot.gravityFieldX) + VectorBytes(snapshot.gravityFieldY) +
		VectorBytes(snapshot.gravityValue) + VectorBytes(snapshot.gravityMass) + VectorBytes(snapshot.wallMap) +
		VectorBytes(snapshot.electricityMap) + VectorBytes(snapshot.fanVelocityX) +
		VectorBytes(snapshot.fanVelocityY) + VectorBytes(snapshot.portalParticles) +
		VectorBytes(snapshot.wireless) + VectorBytes(snapshot.stickFigures) + VectorBytes(snapshot.signs);
}

uint64_t HistoryBytes(const std::deque<Snapshot *> &history)
{
	uint64_t total = 0;
	for (const Snapshot *snapshot : history)
	{
		total += SnapshotBytes(*snapshot);
	}
	return total;
}
}

Tool *GameController::GetActiveTool(int slot) const
{
	return model->GetActiveTool(slot);
}

// Puts a tool into a slot, though two cases below send it to the left slot instead. A null tool is
// accepted: the casts then yield null, and the replace element becomes 0.
void GameController::SetActiveTool(int slot, Tool *tool)
{
	Renderer *renderer = model->GetRenderer();
	// Cleared first and set again below if one of the three mouse buttons still holds the gravity
	// wall, so replacing that tool also turns the zones off.
	renderer->showGravityZones = false;
	if (auto *configTool = dynamic_cast<ConfigTool *>(tool); configTool && tool->GetIdentifier() == "DEFAULT_UI_CONFIG")
	{
		configTool->Reset();
		model->SetActiveTool(SLOT_LEFT, tool);
	}
	else if (slot == SLOT_MIDDLE && model->GetActiveMenu() == GameModel::MENU_DECORATION)
	{
		// In the decoration menu a middle click selects for the left button, and the middle slot
		// keeps its tool.
		model->SetActiveTool(SLOT_LEFT, tool);
	}
	else
	{
		model->SetActiveTool(slot, tool);
		if (slot == SLOT_REPLACE)
		{
			model->GetSimulation()->replaceModeElement = tool ? tool->toolID : 0;
		}
	}
	model->SetLastTool(tool);
	Tool *gravityWall = model->GetToolFromIdentifier("DEFAULT_WL_GRVTY");
	for (int button : { SLOT_LEFT, SLOT_RIGHT, SLOT_MIDDLE })
	{
		// The null test matters: if the identifier were unknown, an empty slot would otherwise
		// compare equal to it.
		if (gravityWall && GetActiveTool(button) == gravityWall)
		{
			renderer->showGravityZones = true;
		}
	}
	if (auto *propertyTool = dynamic_cast<PropertyTool *>(tool))
	{
		propertyTool->OpenWindow(model->GetSimulation());
	}
}

void GameController::SetActiveToolByIdentifier(int slot, const ByteString &identifier)
{
	// An unknown identifier changes nothing, so the slot keeps its present tool.
	if (Tool *tool = model->GetToolFromIdentifier(identifier))
	{
		SetActiveTool(slot, tool);
	}
}

void GameController::SetLastTool(Tool *tool)
{
	model->SetLastTool(tool);
}

Tool *GameController::GetActiveConfigTool() const
{
	Tool *tool = GetActiveTool(SLOT_LEFT);
	return tool && tool->GetIdentifier() == "DEFAULT_UI_CONFIG" ? tool : nullptr;
}

void GameController::ToggleConfigTool()
{
	// The config tool counts as active when it sits in the left slot, which is where SetActiveTool
	// puts it whatever slot was asked for.
	if (GetActiveConfigTool())
	{
		model->UseRegularToolset();
		return;
	}
	SetActiveToolByIdentifier(SLOT_LEFT, "DEFAULT_UI_CONFIG");
}

void GameController::DrawPoints(int slot, ui::Point oldPosition, ui::Point newPosition, bool held)
{
	Tool *tool = GetActiveTool(slot);
	model->SetLastTool(tool);
	Brush *brush = model->GetBrush();
	if (!tool || !brush)
	{
		return;
	}
	// Freehand drawing uses the adjustable strength. Lines, rectangles and fills set it to 1
	// themselves, because the value stays on the tool between calls.
	tool->strength = model->GetToolStrength();
	Simulation *simulation = model->GetSimulation();
	if (GetReplaceModeFlags() & STACK_MODE)
	{
		// In stack mode a held button draws again only after the pointer has moved, so resting the
		// mouse does not pile up more particles. Each draw is a single stamp at the new position,
		// not a line.
		if (held && oldPosition == newPosition)
		{
			return;
		}
		tool->Draw(simulation, brush, newPosition);
		return;
	}
	if (held)
	{
		// Joins the last two pointer positions, so a fast stroke leaves no gaps between them.
		tool->DrawLine(simulation, brush, oldPosition, newPosition, true);
		return;
	}
	tool->Draw(simulation, brush, newPosition);
}

void GameController::DrawLine(int slot, ui::Point position1, ui::Point position2)
{
	Tool *tool = GetActiveTool(slot);
	model->SetLastTool(tool);
	Brush *brush = model->GetBrush();
	if (!tool || !brush)
	{
		return;
	}
	tool->strength = 1.0f;
	tool->DrawLine(model->GetSimulation(), brush, position1, position2, false);
}

void GameController::DrawRect(int slot, ui::Point position1, ui::Point position2)
{
	Tool *tool = GetActiveTool(slot);
	model->SetLastTool(tool);
	Brush *brush = model->GetBrush();
	if (!tool || !brush)
	{
		return;
	}
	tool->strength = 1.0f;
	tool->DrawRect(model->GetSimulation(), brush, position1, position2);
}

void GameController::DrawFill(int slot, ui::Point position)
{
	Tool *tool = GetActiveTool(slot);
	model->SetLastTool(tool);
	Brush *brush = model->GetBrush();
	if (!tool || !brush)
	{
		return;
	}
	tool->strength = 1.0f;
	tool->DrawFill(model->GetSimulation(), brush, position);
}

void GameController::ToolClick(int slot, ui::Point position)
{
	Tool *tool = GetActiveTool(slot);
	Brush *brush = model->GetBrush();
	if (tool && brush)
	{
		tool->Click(model->GetSimulation(), brush, position);
	}
}

void GameController::SetToolStrength(float strength)
{
	model->SetToolStrength(strength);
}

void GameController::AdjustBrushSize(int delta, bool proportional, bool xOnly, bool yOnly)
{
	// Asking for both single axes at once is contradictory and leaves the brush alone.
	if (xOnly && yOnly)
	{
		return;
	}
	Brush *brush = model->GetBrush();
	ui::Point radius = brush->GetRadius();
	// A proportional step is a fifth of the radius, worked out for each axis: radius 50 with delta
	// 2 gives 50 + 2 * 10 = 70. Below 5 the division yields 0, so the step is raised to 1 and
	// small brushes can still grow.
	int newX = radius.X + delta * (proportional ? std::max(radius.X / 5, 1) : 1);
	int newY = radius.Y + delta * (proportional ? std::max(radius.Y / 5, 1) : 1);
	newX = std::clamp(newX, 0, MAX_BRUSH_RADIUS);
	newY = std::clamp(newY, 0, MAX_BRUSH_RADIUS);
	if (xOnly)
	{
		brush->SetRadius(ui::Point(newX, radius.Y));
	}
	else if (yOnly)
	{
		brush->SetRadius(ui::Point(radius.X, newY));
	}
	else
	{
		brush->SetRadius(ui::Point(newX, newY));
	}
}

void GameController::SetBrushRadius(ui::Point radius)
{
	model->GetBrush()->SetRadius(radius);
}

void GameController::ChangeBrush()
{
	ui::Point radius = model->GetBrush()->GetRadius();
	model->SetBrushID(model->GetBrushID() + 1);
	// The radius read from the old brush is carried over, so changing the shape keeps the size.
	// GetBrush has to be called again here, because the ID now selects another brush.
	model->GetBrush()->SetRadius(radius);
}

void GameController::SetZoomEnabled(bool enabled)
{
	model->SetZoomEnabled(enabled);
}

// Centres the scope on the position and pushes it back inside the field at the edges. With size 32
// and X 10, 10 - 16 is negative, so the scope starts at 0. The stored size and factor are used, so
// both must be up to date before the call.
void GameController::SetZoomPosition(ui::Point position)
{
	int size = model->GetZoomSize();
	int half = size / 2;
	int x = std::max(position.X - half, 0);
	int y = std::max(position.Y - half, 0);
	if (x >= XRES - size)
	{
		x = XRES - size;
	}
	if (y >= YRES - size)
	{
		y = YRES - size;
	}
	model->SetZoomPosition(ui::Point(x, y));
	// The window goes to the side opposite the pointer, so that it does not cover the area being
	// magnified.
	int windowX = position.X <= XRES / 2 - 1 ? XRES - size * model->GetZoomFactor() : 0;
	model->SetZoomWindowPosition(ui::Point(windowX, 0));
}

void GameController::AdjustZoomSize(int delta, bool proportional)
{
	int size = model->GetZoomSize();
	size += proportional ? delta * std::max(size / 10, 1) : delta;
	size = std::clamp(size, MIN_ZOOM_SIZE, MAX_ZOOM_SIZE);
	model->SetZoomSize(size);
	// The clamp above keeps the divisor at 5 or more. The division rounds down: size 60 gives
	// factor 4 and a window of 240 pixels, not 256.
	model->SetZoomFactor(ZOOM_PIXELS / size);
}

bool GameController::MouseInZoom(ui::Point position) const
{
	return model->MouseInZoom(ClampToField(position));
}

ui::Point GameController::TranslatePoint(ui::Point position) const
{
	return model->AdjustZoomCoords(ClampToField(position));
}

ui::Point GameController::NormaliseBlockCoord(ui::Point position)
{
	// Integer division drops the offset within the cell, which leaves the cell's top left corner;
	// with cells of 4, X 13 becomes 12.
	return ui::Point(position.X / CELL * CELL, position.Y / CELL * CELL);
}

int GameController::GetReplaceModeFlags() const
{
	return model->GetSimulation()->replaceModeFlags;
}

void GameController::SetReplaceModeFlags(int flags)
{
	int current = GetReplaceModeFlags();
	// Replace mode and specific delete exclude each other, and the one being switched on wins over
	// the one already set. If both arrive together, replace mode stays.
	if ((flags & REPLACE_MODE) && !(current & REPLACE_MODE))
	{
		flags &= ~SPECIFIC_DELETE;
	}
	if ((flags & SPECIFIC_DELETE) && !(current & SPECIFIC_DELETE))
	{
		flags &= ~REPLACE_MODE;
	}
	if ((flags & REPLACE_MODE) && (flags & SPECIFIC_DELETE))
	{
		flags &= ~SPECIFIC_DELETE;
	}
	model->GetSimulation()->replaceModeFlags = flags;
}

// The caller owns the returned snapshot. Null means that there was none or that memory ran out,
// and callers have to handle it.
Snapshot *GameController::TakeSnapshot() const
{
	try
	{
		std::unique_ptr<Snapshot> snapshot = model->GetSimulation()->TakeSnapshot();
		if (snapshot)
		{
			snapshot->authors = Client::Instance().GetAuthorInfo();
		}
		return snapshot.release();
	}
	catch (const std::bad_alloc &)
	{
		return nullptr;
	}
}

void GameController::RestoreSnapshot(const Snapshot &snapshot)
{
	model->GetSimulation()->Restore(snapshot);
	Client::Instance().SetAuthorInfo(snapshot.authors);
}

void GameController::HistorySnapshot()
{
	std::deque<Snapshot *> history = model->GetHistory();
	unsigned position = model->GetHistoryPosition();
	// Taken before anything is removed, so a failure leaves the history as it was.
	Snapshot *snapshot = TakeSnapshot();
	if (!snapshot)
	{
		return;
	}
	// Entries at or past the position were undone; a new action starts from here, so they can no
	// longer be redone.
	while (history.size() > position)
	{
		delete history.back();
		history.pop_back();
	}
	unsigned limit = model->GetUndoHistoryLimit();
	if (!history.empty() && history.size() >= limit)
	{
		delete history.front();
		history.pop_front();
		position = std::min(position, unsigned(history.size()));
	}
	// Memory is bounded too: the oldest snapshots go first until the new one fits.
	uint64_t newBytes = SnapshotBytes(*snapshot);
	uint64_t bytes = HistoryBytes(history);
	// The loop stops at an empty history, so a snapshot larger than the whole limit is still kept
	// as the single entry.
	while (!history.empty() && bytes + newBytes > model->GetUndoHistoryByteLimit())
	{
		bytes -= SnapshotBytes(*history.front());
		delete history.front();
		history.pop_front();
	}
	history.push_back(snapshot);
	model->SetHistory(history);
	// A position equal to the size means that the live simulation is newer than every entry.
	model->SetHistoryPosition(unsigned(history.size()));
	delete model->GetRedoHistory();
	model->SetRedoHistory(nullptr);
}

void GameController::Undo()
{
	std::deque<Snapshot *> history = model->GetHistory();
	if (history.empty())
	{
		return;
	}
	unsigned position = model->GetHistoryPosition();
	unsigned target = position > 0 ? position - 1 : 0;
	// The live state is not in the history yet, so it is kept apart for Redo. With 3 entries and
	// position 3, this saves the present, restores entry 2 and sets the position to 2. Further
	// undos skip this, as the present is already saved.
	if (position == history.size())
	{
		delete model->GetRedoHistory();
		model->SetRedoHistory(TakeSnapshot());
	}
	// At position 0 the target stays 0, so another undo restores the oldest entry again.
	RestoreSnapshot(*history[target]);
	model->SetHistory(history);
	model->SetHistoryPosition(target);
}

void GameController::Redo()
{
	std::deque<Snapshot *> history = model->GetHistory();
	if (history.empty())
	{
		return;
	}
	unsigned position = model->GetHistoryPosition();
	unsigned size = unsigned(history.size());
	Snapshot *snapshot = history[std::min(position + 1, size - 1)];
	unsigned newPosition = position + 1;
	// Past the last entry, the state that Undo set aside takes over. With 3 entries, position 1
	// restores entry 2, and position 2 restores the redo snapshot and moves to 3.
	if (position + 1 > size || position == size - 1)
	{
		snapshot = model->GetRedoHistory();
		newPosition = size;
	}
	// There is no redo snapshot after a new action or when taking it failed; the simulation and
	// the position then stay unchanged.
	if (!snapshot)
	{
		return;
	}
	RestoreSnapshot(*snapshot);
	model->SetHistoryPosition(newPosition);
}
