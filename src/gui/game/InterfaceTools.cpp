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

StackTool::StackTool(GameModel *model)
	: ModelTool(model, "STCK", "Stack or unstack particles.", 255, 255, 0, "DEFAULT_UI_STACK")
{
}

SignTool::SignTool(GameModel *model)
	: ModelTool(model, "SIGN",
		  "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", 0, 0, 0,
		  "DEFAULT_UI_SIGN")
{
}

ConfigTool::ReleaseTool::ReleaseTool() : Tool(0, "", "", 0, 0, 0, "DEFAULT_UI_CONFIG_RELEASE")
{
}

ConfigTool::ConfigTool(GameModel *model)
	: ModelTool(model, "CNFG", "Configurator.", 255, 204, 0, "DEFAULT_UI_CONFIG")
{
}

void ConfigTool::Reset()
{
}
