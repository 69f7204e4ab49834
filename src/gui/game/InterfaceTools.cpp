// The base of the interface tools that the game model hands itself to.
#include "gui/game/InterfaceTools.h"

ModelTool::ModelTool(GameModel *model, String toolName, String toolDescription, int colRed, int colGreen,
	int colBlue, ByteString identifier, ToolTextureGenerator textureGen)
	: Tool(0, std::move(toolName), std::move(toolDescription), colRed, colGreen, colBlue, std::move(identifier),
		  textureGen),
	  gameModel(model)
{
}

void ModelTool::Draw(Simulation *, Brush *, ui::Point)
{
}

void ModelTool::DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool)
{
}

void ModelTool::DrawRect(Simulation *, Brush *, ui::Point, ui::Point)
{
}
