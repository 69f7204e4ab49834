// The model's menus, tools and toolsets, and its brush list.
#include "gui/game/GameModel.h"

#include "client/Client.h"
#include "gui/game/BitmapBrush.h"
#include "gui/game/BrushFiles.h"
#include "gui/game/DecorationTool.h"
#include "gui/game/ElementTool.h"
#include "gui/game/EllipseBrush.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/GameView.h"
#include "gui/game/InterfaceTools.h"
#include "gui/game/Menu.h"
#include "gui/game/TriangleBrush.h"
#include "gui/game/WallTool.h"
#include "gui/game/WindTool.h"
#include "simulation/DrawingModes.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <cmath>
#include <iostream>

namespace
{
// Fallbacks for slots 0 to 3 of the regular toolset. FillToolsets uses an entry when the tool a
// slot held before the rebuild can no longer be found.
constexpr std::array<const char *, 4> REGULAR_DEFAULTS = {
	"DEFAULT_PT_DUST", "DEFAULT_PT_NONE", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE"
};
constexpr std::array<const char *, 4> DECORATION_DEFAULTS = {
	"DEFAULT_DECOR_SET", "DEFAULT_DECOR_CLR", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE"
};
// Every brush built in code starts at this radius, and BuildBrushList overrides it only for the
// selected brush.
constexpr ui::Point DEFAULT_BRUSH_RADIUS(4, 4);

// Colours are packed as red, green and blue from the high byte down: 0x4080FF splits into 64, 128
// and 255. Bits above the low 24 are masked away.
int Red(uint32_t colour)
{
	return int((colour >> 16) & 0xFF);
}

int Green(uint32_t colour)
{
	return int((colour >> 8) & 0xFF);
}

int Blue(uint32_t colour)
{
	return int(colour & 0xFF);
}

// Picks the tool class for an element. The caller must store the result in a menu or in
// extraElementTools, as DeleteMenus reaches tools through those two alone.
Tool *NewElementTool(int element, const Element &record)
{
	int red = Red(record.Colour);
	int green = Green(record.Colour);
	int blue = Blue(record.Colour);
	switch (element)
	{
	case PT_LIGH:
		return new Element_LIGH_Tool(element, record.Name, record.Description, red, green, blue, record.Identifier,
			record.IconDraw);
	case PT_TESC:
		return new Element_TESC_Tool(element, record.Name, record.Description, red, green, blue, record.Identifier,
			record.IconDraw);
	case PT_STKM:
	case PT_STKM2:
	case PT_FIGH:
		return new PlopTool(element, record.Name, record.Description, red, green, blue, record.Identifier,
			record.IconDraw);
	default:
		return new ElementTool(element, record.Name, record.Description, red, green, blue, record.Identifier,
			record.IconDraw);
	}
}

// Case-sensitive suffix test. The length is compared first because the unsigned subtraction would
// wrap for a path shorter than the extension.
bool EndsWithBrushExtension(const ByteString &path)
{
	ByteString extension = BRUSH_FILE_EXTENSION;
	return path.size() >= extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}
}

void GameModel::DeleteMenus()
{
	for (size_t index = 0; index < menuList.size(); index++)
	{
		// The favourites menu lists tools that other menus or extraElementTools hold too, so it is
		// emptied before it is deleted and has no shared pointer left.
		if (index == MENU_FAVORITES)
		{
			menuList[index]->ClearTools();
		}
		delete menuList[index];
	}
	menuList.clear();
	toolList.clear();
	// These tools sit in no menu of their own, so they are deleted here one by one.
	for (Tool *tool : extraElementTools)
	{
		delete tool;
	}
	extraElementTools.clear();
	// Only an index: each tool in it is also in a menu or in extraElementTools, so deleting
	// through it would free tools twice.
	elementTools.clear();
}

// Rebuilds every menu and tool from the simulation's tables. Tool pointers taken before the call
// are dead afterwards, so the regular toolset is carried over by identifier. activeTools must
// already point at a toolset; it keeps pointing at the same one, whose slots are refilled.
void GameModel::BuildMenus()
{
	std::array<ByteString, 4> regularIdentifiers;
	for (size_t slot = 0; slot < regularToolset.size(); slot++)
	{
		regularIdentifiers[slot] = regularToolset[slot] ? regularToolset[slot]->GetIdentifier() : ByteString();
	}
	int previousMenu = activeMenu;
	// The toolsets are emptied before the tools go, so none of them holds a deleted tool during
	// the rebuild.
	regularToolset = {};
	decoToolset = {};
	configToolset = {};
	lastTool = nullptr;
	DeleteMenus();

	// One menu per section, in order, so that an index into menuList equals the section number and
	// the MENU_ constants hold.
	for (int section = 0; section < MENU_COUNT; section++)
	{
		const MenuSection &record = simulation->menuSections[section];
		menuList.push_back(new Menu(int(record.icon), record.name, record.visible));
	}
	AddElementTools();
	AddLifeTools();
	AddWallTools();
	AddSimulationTools();
	AddInterfaceTools();
	AddDecorationTools();
	// The decoration tools have just been created with colour 0, 0, 0, so the selector's current
	// colour is set again once they exist.
	SetColourSelectorColour(colour);
	FillToolsets(regularIdentifiers);

	lastTool = (*activeTools)[0];
	// -1 means that no menu was chosen yet. The field is written directly because SetActiveMenu
	// could also switch the toolset.
	activeMenu = previousMenu == -1 ? MENU_VUZIDOS : previousMenu;
	toolList = menuList[activeMenu]->GetToolList();
	notifyMenuListChanged();
	notifyToolListChanged();
	notifyActiveToolsChanged();
	notifyLastToolChanged();
	// Comes last because favourites are looked up among the tools of the other menus. If
	// favourites is the active menu, toolList is empty until this call fills it.
	BuildFavoritesMenu();
}

// Gives each enabled element one tool. A disabled element gets none, so GetElementTool returns
// null for it.
void GameModel::AddElementTools()
{
	for (int element = 0; element < PT_NUM; element++)
	{
		const Element &record = simulation->elements[element];
		if (!record.Enabled)
		{
			continue;
		}
		Tool *tool = NewElementTool(element, record);
		// The unsigned comparison covers both bounds: a section of -1 becomes a huge number and
		// fails the test just as 16 does. Such elements, and hidden ones, go to extraElementTools,
		// where they can still be found by identifier.
		if (unsigned(record.MenuSection) < unsigned(MENU_COUNT) && record.MenuVisible)
		{
			menuList[record.MenuSection]->AddTool(tool);
		}
		else
		{
			extraElementTools.push_back(tool);
		}
		elementTools.push_back(tool);
	}
}

void GameModel::AddLifeTools()
{
	for (size_t rule = 0; rule < simulation->lifeTypes.size(); rule++)
	{
		const LifeRule &record = simulation->lifeTypes[rule];
		ByteString identifier = "DEFAULT_PT_LIFE_";
		// The identifier keeps just the low byte of each character of the name.
		for (char32_t character : record.Name)
		{
			identifier.push_back(char(character & 0xFF));
		}
		// The rule's index goes above the low PMAPBITS bits, which hold the element: rule 2
		// becomes (2 << PMAPBITS) | PT_LIFE. These tools stay out of elementTools, so
		// GetElementTool doesn't find them.
		menuList[MENU_LIFE]->AddTool(new ElementTool(int(rule << PMAPBITS) | PT_LIFE, record.Name, record.Description,
			Red(record.Colour), Green(record.Colour), Blue(record.Colour), identifier));
	}
}

void GameModel::AddWallTools()
{
	// A wall tool's number is its index in wallTypes, so the order of that table matters.
	for (size_t wall = 0; wall < simulation->wallTypes.size(); wall++)
	{
		const WallRecord &record = simulation->wallTypes[wall];
		menuList[MENU_WALLS]->AddTool(new WallTool(int(wall), "", record.Description, Red(record.Colour),
			Green(record.Colour), Blue(record.Colour), record.Identifier, record.IconCallback));
	}
}

void GameModel::AddSimulationTools()
{
	for (size_t index = 0; index < simulation->tools.size(); index++)
	{
		const SimulationTool &record = simulation->tools[index];
		menuList[MENU_TOOLS]->AddTool(new Tool(int(index), record.Name, record.Description, Red(record.Colour),
			Green(record.Colour), Blue(record.Colour), record.Identifier));
	}
}

void GameModel::AddInterfaceTools()
{
	Menu *tools = menuList[MENU_TOOLS];
	tools->AddTool(new WindTool(0, "WIND", "Creates air movement.", 64, 64, 64, "DEFAULT_UI_WIND"));
	tools->AddTool(new PropertyTool());
	tools->AddTool(new StackTool(this));
	tools->AddTool(new ConfigTool(this));
	tools->AddTool(new SignTool(this));
	tools->AddTool(new SampleTool(this));
}

void GameModel::AddDecorationTools()
{
	struct DecorationRecord
	{
		int mode;
		const char *name;
		const char *description;
	};
	static constexpr DecorationRecord RECORDS[] = {
		{ DECO_ADD, "ADD", "Colour blending: Add." },
		{ DECO_SUBTRACT, "SUB", "Colour blending: Subtract." },
		{ DECO_MULTIPLY, "MUL", "Colour blending: Multiply." },
		{ DECO_DIVIDE, "DIV", "Colour blending: Divide." },
		{ DECO_SMUDGE, "SMDG", "Smudge tool, blends surrounding deco together." },
		{ DECO_CLEAR, "CLR", "Erase any set decoration." },
		{ DECO_DRAW, "SET", "Draw decoration (No blending)." },
	};
	// The identifier is the prefix plus the name: "SET" gives DEFAULT_DECOR_SET.
	// DECORATION_DEFAULTS looks up SET and CLR this way, so renaming either here would leave its
	// slot null.
	for (const DecorationRecord &record : RECORDS)
	{
		menuList[MENU_DECORATION]->AddTool(new DecorationTool(renderer, record.mode, ByteString(record.name).WidenToString(),
			ByteString(record.description).WidenToString(), 0, 0, 0, ByteString("DEFAULT_DECOR_") + record.name));
	}
}

// Fills the three toolsets by identifier, so it must run after all the Add methods. A lookup that
// finds nothing leaves null in a decoration or configuration slot.
void GameModel::FillToolsets(const std::array<ByteString, 4> &regularIdentifiers)
{
	for (size_t slot = 0; slot < decoToolset.size(); slot++)
	{
		decoToolset[slot] = GetToolFromIdentifier(DECORATION_DEFAULTS[slot]);
	}
	// dynamic_cast turns a null lookup into null, so the checks on configTool below cover a
	// missing tool as well as one of another class.
	auto *configTool = dynamic_cast<ConfigTool *>(GetToolFromIdentifier("DEFAULT_UI_CONFIG"));
	configToolset = {
		configTool,
		configTool ? configTool->GetReleaseTool() : nullptr,
		GetToolFromIdentifier("DEFAULT_UI_SAMPLE"),
		GetToolFromIdentifier("DEFAULT_PT_NONE"),
	};
	if (configTool)
	{
		configTool->GetReleaseTool()->clearTool = GetToolFromIdentifier("DEFAULT_PT_NONE");
	}
	for (size_t slot = 0; slot < regularToolset.size(); slot++)
	{
		// The tool that held the slot before the rebuild wins if it still exists under the same
		// identifier. Otherwise, slot 0 for example falls back to DEFAULT_PT_DUST.
		regularToolset[slot] = GetToolFromIdentifier(regularIdentifiers[slot]);
		if (!regularToolset[slot])
		{
			regularToolset[slot] = GetToolFromIdentifier(REGULAR_DEFAULTS[slot]);
		}
	}
}

void GameModel::BuildFavoritesMenu()
{
	Menu *favorites = menuList[MENU_FAVORITES];
	favorites->ClearTools();
	for (const ByteString &identifier : FavoriteList::Instance().GetFavoritesList())
	{
		// A favourite whose tool doesn't exist now is left out of the menu, but its identifier
		// stays in the stored list.
		if (Tool *tool = GetToolFromIdentifier(identifier))
		{
			favorites->AddTool(tool);
		}
	}
	// toolList is a separate list, so it has to be fetched again when favourites is on show.
	if (activeMenu == MENU_FAVORITES)
	{
		toolList = favorites->GetToolList();
	}
	notifyMenuListChanged();
	notifyToolListChanged();
	notifyActiveToolsChanged();
	notifyLastToolChanged();
}

// The index isn't checked and must lie within menuList. Opening the decoration menu switches to
// its toolset and leaving it returns to the regular one; moves between other menus keep the
// toolset, so a configuration in progress survives them.
void GameModel::SetActiveMenu(int menu)
{
	activeMenu = menu;
	toolList = menuList[menu]->GetToolList();
	notifyToolListChanged();
	if (menu == MENU_DECORATION)
	{
		if (activeTools != &decoToolset)
		{
			activeTools = &decoToolset;
			notifyActiveToolsChanged();
		}
		return;
	}
	if (activeTools == &decoToolset)
	{
		activeTools = &regularToolset;
		notifyActiveToolsChanged();
	}
}

// Searches the menus in order, then the tools without a menu, and returns the first match or null.
// The tool stays the model's and lives until the next BuildMenus.
Tool *GameModel::GetToolFromIdentifier(const ByteString &identifier) const
{
	for (Menu *menu : menuList)
	{
		for (Tool *tool : menu->GetToolList())
		{
			if (tool->GetIdentifier() == identifier)
			{
				return tool;
			}
		}
	}
	for (Tool *tool : extraElementTools)
	{
		if (tool->GetIdentifier() == identifier)
		{
			return tool;
		}
	}
	return nullptr;
}

Tool *GameModel::GetElementTool(int elementID) const
{
	for (Tool *tool : elementTools)
	{
		if (tool->toolID == elementID)
		{
			return tool;
		}
	}
	return nullptr;
}

void GameModel::SetActiveTool(int slot, Tool *tool)
{
	// The toolset is chosen before the slot is written. Picking the configuration tool therefore
	// leaves the regular slots untouched, and the next other tool goes into the regular toolset.
	if (tool && tool->GetIdentifier() == "DEFAULT_UI_CONFIG")
	{
		activeTools = &configToolset;
	}
	else if (activeTools == &configToolset)
	{
		activeTools = &regularToolset;
	}
	(*activeTools)[slot] = tool;
	notifyActiveToolsChanged();
}

void GameModel::UseRegularToolset()
{
	activeTools = &regularToolset;
	notifyActiveToolsChanged();
}

// Views hear only of a real change, so calling this repeatedly with the same tool costs nothing.
void GameModel::SetLastTool(Tool *tool)
{
	if (lastTool == tool)
	{
		return;
	}
	lastTool = tool;
	notifyLastToolChanged();
}

void GameModel::BuildBrushList()
{
	// The selected brush's radius is read before the brushes are deleted, to be given to its
	// successor.
	bool hadBrushes = !brushList.empty();
	ui::Point radius = hadBrushes ? GetBrush()->GetRadius() : DEFAULT_BRUSH_RADIUS;
	for (Brush *brush : brushList)
	{
		delete brush;
	}
	// The built-in brushes come first, so they keep indices 0 to 2 whatever files exist, and the
	// list is never empty, which the modulo below needs.
	brushList = {
		new EllipseBrush(DEFAULT_BRUSH_RADIUS, perfectCircle),
		new Brush(DEFAULT_BRUSH_RADIUS),
		new TriangleBrush(DEFAULT_BRUSH_RADIUS),
	};
	for (const ByteString &path : Client::ListFolder(BRUSH_FOLDER, "", BRUSH_FILE_EXTENSION))
	{
		// The folder listing ignores case; brush files are named in lower case only.
		if (!EndsWithBrushExtension(path))
		{
			continue;
		}
		std::vector<unsigned char> bytes = Client::ReadWholeFile(path);
		if (bytes.empty())
		{
			std::cout << "Brushes: Skipping " << path << ". Could not open" << std::endl;
			continue;
		}
		int32_t side = BrushFileSide(bytes.size());
		if (side < 0)
		{
			std::cout << "Brushes: Skipping " << path << ". Invalid bitmap size" << std::endl;
			continue;
		}
		brushList.push_back(new BitmapBrush(bytes, ui::Point(side, side)));
	}
	// GetBrush doesn't check its index, so the range is tested first. If five brushes shrink to
	// three while number 4 is selected, the index wraps to 1 and that brush keeps its default
	// radius.
	if (hadBrushes && currentBrush < brushList.size())
	{
		GetBrush()->SetRadius(radius);
	}
	// A shorter list wraps the index around, as selecting a brush by number does.
	currentBrush %= unsigned(brushList.size());
	// Views may still hold a deleted brush until this call hands them the new one.
	notifyBrushChanged();
}

void GameModel::SetBrushID(unsigned id)
{
	// With three brushes, id 7 selects brush 1. The list must not be empty.
	currentBrush = id % unsigned(brushList.size());
	notifyBrushChanged();
}
