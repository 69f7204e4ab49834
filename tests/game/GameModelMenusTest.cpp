// Menus, tools, toolsets and the notifications that announce them.
#include "GameTestSupport.h"

#include "gui/game/DecorationTool.h"
#include "gui/game/ElementTool.h"
#include "gui/game/FavoriteList.h"
#include "gui/game/InterfaceTools.h"
#include "gui/game/Menu.h"
#include "gui/game/Tool.h"
#include "gui/game/WallTool.h"
#include "simulation/ElementNumbers.h"

#include <functional>
#include <typeinfo>
#include "simulation/WallType.h"

namespace
{
// Writes the name of every notification it receives.
class RecordingView : public GameView
{
public:
	// Names are kept in order of arrival, so a test can compare the sequence as well as the set.
	// Registering a view already fills it, so tests clear it before the operation they watch.
	std::vector<std::string> received;
	void NotifyRendererChanged(GameModel *) override { received.push_back("Renderer"); }
	void NotifySimulationChanged(GameModel *) override { received.push_back("Simulation"); }
	void NotifyPausedChanged(GameModel *) override { received.push_back("Paused"); }
	void NotifySaveChanged(GameModel *) override { received.push_back("Save"); }
	void NotifyBrushChanged(GameModel *) override { received.push_back("Brush"); }
	void NotifyMenuListChanged(GameModel *) override { received.push_back("MenuList"); }
	void NotifyToolListChanged(GameModel *) override { received.push_back("ToolList"); }
	void NotifyActiveToolsChanged(GameModel *) override { received.push_back("ActiveTools"); }
	void NotifyLastToolChanged(GameModel *) override { received.push_back("LastTool"); }
	void NotifyUserChanged(GameModel *) override { received.push_back("User"); }
	void NotifyZoomChanged(GameModel *) override { received.push_back("Zoom"); }
	void NotifyPlaceSaveChanged(GameModel *) override { received.push_back("PlaceSave"); }
	// The entry is recorded with the name, because the log notification is the one that carries
	// its content as an argument.
	void NotifyLogChanged(GameModel *, String entry) override { received.push_back("Log " + entry.EncodeUtf8()); }
	void NotifyInfoTipChanged(GameModel *) override { received.push_back("InfoTip"); }
	void NotifyToolTipChanged(GameModel *) override { received.push_back("ToolTip"); }
	void NotifyColourSelectorVisibilityChanged(GameModel *) override { received.push_back("ColourVisibility"); }
	void NotifyColourSelectorColourChanged(GameModel *) override { received.push_back("Colour"); }
	void NotifyColourPresetsChanged(GameModel *) override { received.push_back("Presets"); }
	void NotifyColourActivePresetChanged(GameModel *) override { received.push_back("ActivePreset"); }
	void NotifyQuickOptionsChanged(GameModel *) override { received.push_back("QuickOptions"); }
	void NotifyNotificationsChanged(GameModel *) override { received.push_back("Notifications"); }
};

// The model is built after the base fixture is set up and destroyed before it is torn down, so its
// constructor and destructor both run while the base's environment exists.
class ModelMenusTest : public GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		model = std::make_unique<GameModel>();
	}
	void TearDown() override
	{
		model.reset();
		GameTest::TearDown();
	}
	// Reads the menu afresh on each call, so the result stays right after a rebuild has replaced
	// the tools. The index is not checked and must lie within the menu list.
	std::vector<ByteString> Identifiers(int menu) const
	{
		std::vector<ByteString> identifiers;
		for (Tool *tool : model->GetMenuList()[menu]->GetToolList())
		{
			identifiers.push_back(tool->GetIdentifier());
		}
		return identifiers;
	}
	ByteString Slot(int slot) const
	{
		Tool *tool = model->GetActiveTool(slot);
		return tool ? tool->GetIdentifier() : ByteString("(none)");
	}

	// Held by pointer so that a test can destroy or replace the model midway and look at what it
	// stored.
	std::unique_ptr<GameModel> model;
};

TEST_F(ModelMenusTest, FirstBuildGivesSixteenMenusAndTheDefaultToolset)
{
	std::vector<Menu *> menus = model->GetMenuList();
	ASSERT_EQ(menus.size(), 16u);
	EXPECT_EQ(menus[0]->GetDescription(), String("Walls"));
	EXPECT_EQ(menus[0]->GetIcon(), 0xE041);
	EXPECT_EQ(menus[8]->GetDescription(), String("Vuzidos"));
	EXPECT_EQ(menus[14]->GetDescription(), String("Favorites"));
	EXPECT_EQ(menus[15]->GetDescription(), String("Decoration tools"));
	EXPECT_EQ(model->GetActiveMenu(), 8);
	// The model's tool list has to be that of the active menu, here menu 8.
	EXPECT_EQ(model->GetToolList(), menus[8]->GetToolList());
	EXPECT_EQ(Slot(0), "DEFAULT_PT_DUST");
	// A default whose element is not enabled leaves its slot empty.
	ByteString none = model->GetSimulation()->elements[PT_NONE].Enabled ? "DEFAULT_PT_NONE" : "(none)";
	EXPECT_EQ(Slot(1), none);
	EXPECT_EQ(Slot(2), "DEFAULT_UI_SAMPLE");
	EXPECT_EQ(Slot(3), none);
	// On a new model the last tool is the one in slot 0.
	EXPECT_EQ(model->GetLastTool(), model->GetActiveTool(0));
}

TEST_F(ModelMenusTest, MenusHoldTheEnabledElementsOfTheirSectionThenTheirOwnTools)
{
	const Simulation &simulation = *model->GetSimulation();
	for (int menu = 0; menu < 16; menu++)
	{
		// The favourites menu is filled from the stored list and not by section, so the comparison
		// below does not apply to it.
		if (menu == 14)
		{
			continue;
		}
		SCOPED_TRACE(menu);
		std::vector<ByteString> expected;
		// Walking the elements by number also fixes the expected order: a menu lists its elements
		// by ascending number.
		for (int element = 0; element < PT_NUM; element++)
		{
			const Element &record = simulation.elements[element];
			if (record.Enabled && record.MenuSection == menu && record.MenuVisible)
			{
				expected.push_back(record.Identifier);
			}
		}
		std::vector<ByteString> actual = Identifiers(menu);
		// Must stop the test on failure, since the ranges below step expected.size() entries into
		// actual. What follows those entries are the menu's own tools, checked menu by menu.
		ASSERT_GE(actual.size(), expected.size());
		EXPECT_EQ(std::vector<ByteString>(actual.begin(), actual.begin() + long(expected.size())), expected);
		std::vector<ByteString> rest(actual.begin() + long(expected.size()), actual.end());
		if (menu == 0)
		{
			// An assertion rather than an expectation, because front() and back() are undefined on
			// an empty vector.
			ASSERT_EQ(rest.size(), size_t(WL_NUM));
			EXPECT_EQ(rest.front(), "DEFAULT_WL_ERASE");
			EXPECT_EQ(rest.back(), "DEFAULT_WL_STASIS");
		}
		else if (menu == 12)
		{
			// These are the life kinds, numbered 0 to 23 in the upper bits of their tool IDs.
			EXPECT_EQ(rest.size(), 24u);
		}
		else if (menu == 13)
		{
			// The interface tools close the menu. The simulation's own tools come before them,
			// which is why the total is their number plus 6.
			std::vector<ByteString> interfaceTools(rest.end() - 6, rest.end());
			EXPECT_EQ(interfaceTools, (std::vector<ByteString>{ "DEFAULT_UI_WIND", "DEFAULT_UI_PROPERTY",
										  "DEFAULT_UI_STACK", "DEFAULT_UI_CONFIG", "DEFAULT_UI_SIGN",
										  "DEFAULT_UI_SAMPLE" }));
			EXPECT_EQ(rest.size(), simulation.tools.size() + 6);
		}
		else if (menu == 15)
		{
			EXPECT_EQ(rest, (std::vector<ByteString>{ "DEFAULT_DECOR_ADD", "DEFAULT_DECOR_SUB", "DEFAULT_DECOR_MUL",
								"DEFAULT_DECOR_DIV", "DEFAULT_DECOR_SMDG", "DEFAULT_DECOR_CLR",
								"DEFAULT_DECOR_SET" }));
		}
		else
		{
			// The remaining menus hold elements and nothing else.
			EXPECT_TRUE(rest.empty());
		}
	}
}

TEST_F(ModelMenusTest, ToolKindsFollowTheirElements)
{
	const Simulation &simulation = *model->GetSimulation();
	struct Kind
	{
		int element;
		std::function<bool(Tool *)> isKind;
	};
	// The last row compares the exact type, because the special tools could derive from
	// ElementTool and would then pass a dynamic_cast as well.
	const Kind kinds[] = {
		{ PT_LIGH, [](Tool *tool) { return dynamic_cast<Element_LIGH_Tool *>(tool) != nullptr; } },
		{ PT_TESC, [](Tool *tool) { return dynamic_cast<Element_TESC_Tool *>(tool) != nullptr; } },
		{ PT_STKM, [](Tool *tool) { return dynamic_cast<PlopTool *>(tool) != nullptr; } },
		{ PT_STKM2, [](Tool *tool) { return dynamic_cast<PlopTool *>(tool) != nullptr; } },
		{ PT_FIGH, [](Tool *tool) { return dynamic_cast<PlopTool *>(tool) != nullptr; } },
		{ PT_DUST, [](Tool *tool) { return typeid(*tool) == typeid(ElementTool); } },
	};
	for (const Kind &kind : kinds)
	{
		SCOPED_TRACE(kind.element);
		Tool *tool = model->GetElementTool(kind.element);
		// Only enabled elements get tools.
		ASSERT_EQ(tool != nullptr, simulation.elements[kind.element].Enabled != 0);
		if (tool)
		{
			EXPECT_TRUE(kind.isKind(tool));
		}
	}
	Tool *dust = model->GetElementTool(PT_DUST);
	ASSERT_NE(dust, nullptr);
	EXPECT_EQ(dust->GetName(), model->GetSimulation()->elements[PT_DUST].Name);
	Tool *wall = model->GetToolFromIdentifier("DEFAULT_WL_GRVTY");
	ASSERT_NE(dynamic_cast<WallTool *>(wall), nullptr);
	EXPECT_TRUE(wall->blocky);
	EXPECT_EQ(wall->toolID, WL_GRVTY);
	EXPECT_TRUE(wall->GetName().empty());
	Tool *life = model->GetMenuList()[12]->GetToolList().back();
	// A life tool's ID packs two numbers: PT_LIFE in the low bits and the kind above them. The
	// last tool of the menu therefore carries kind 23.
	EXPECT_EQ(life->toolID & PMAPMASK, PT_LIFE);
	EXPECT_EQ(life->toolID >> PMAPBITS, 23);
	EXPECT_EQ(model->GetToolFromIdentifier(life->GetIdentifier()), life);
	// The lookup by element expects a plain element number, so the packed ID finds nothing even
	// though the tool exists.
	EXPECT_EQ(model->GetElementTool(life->toolID), nullptr);
	// The configurator's release tool cannot be found by identifier, although it does turn up in
	// slot 1 while the configurator is in use.
	EXPECT_EQ(model->GetToolFromIdentifier("DEFAULT_UI_CONFIG_RELEASE"), nullptr);
	EXPECT_EQ(model->GetToolFromIdentifier("DEFAULT_PT_NOSUCH"), nullptr);
}

TEST_F(ModelMenusTest, RebuildKeepsTheRegularChoicesByIdentifier)
{
	model->SetActiveMenu(7);
	model->SetActiveTool(0, model->GetToolFromIdentifier("DEFAULT_PT_WATR"));
	// A rebuild replaces the tool objects, so pointers taken before it must not be used
	// afterwards. The choice survives by identifier, and the slot is compared with a fresh lookup.
	model->BuildMenus();
	EXPECT_EQ(Slot(0), "DEFAULT_PT_WATR");
	EXPECT_EQ(model->GetActiveTool(0), model->GetToolFromIdentifier("DEFAULT_PT_WATR"));
	EXPECT_EQ(model->GetActiveMenu(), 7);

	// Without an enabled element there is no tool for the remembered identifier, and slot 0 goes
	// back to its default.
	model->GetSimulation()->elements[PT_WATR].Enabled = 0;
	model->BuildMenus();
	EXPECT_EQ(Slot(0), "DEFAULT_PT_DUST");
	EXPECT_EQ(model->GetElementTool(PT_WATR), nullptr);
}

TEST_F(ModelMenusTest, ElementsOutsideTheMenusBecomeExtraTools)
{
	Simulation &simulation = *model->GetSimulation();
	// Section 16 is one past the last menu, 15. Dust is kept out of the menus by the other route,
	// its visibility. Both stay enabled and so must still get a tool.
	simulation.elements[PT_WATR].MenuSection = 16;
	simulation.elements[PT_DUST].MenuVisible = 0;
	model->BuildMenus();
	// Fetched after the rebuild, as the tools from before it are replaced.
	std::vector<Tool *> extra = model->GetExtraElementTools();
	for (const char *identifier : { "DEFAULT_PT_WATR", "DEFAULT_PT_DUST" })
	{
		SCOPED_TRACE(identifier);
		Tool *tool = model->GetToolFromIdentifier(identifier);
		ASSERT_NE(tool, nullptr);
		EXPECT_NE(std::find(extra.begin(), extra.end(), tool), extra.end());
		for (Menu *menu : model->GetMenuList())
		{
			EXPECT_EQ(std::count(menu->GetToolList().begin(), menu->GetToolList().end(), tool), 0);
		}
	}
}

TEST_F(ModelMenusTest, ToolsetsFollowTheMenuAndTheConfigurator)
{
	struct Step
	{
		const char *action;
		int argument;
		const char *slot0;
	};
	// "menu" opens a menu; "tool" puts the named tool into slot 0 (argument unused).
	const Step steps[] = {
		{ "menu", 15, "DEFAULT_DECOR_SET" },
		{ "menu", 3, "DEFAULT_PT_DUST" },
		{ "config", 0, "DEFAULT_UI_CONFIG" },
		{ "menu", 4, "DEFAULT_UI_CONFIG" },
		{ "menu", 15, "DEFAULT_DECOR_SET" },
		{ "menu", 8, "DEFAULT_PT_DUST" },
		{ "config", 0, "DEFAULT_UI_CONFIG" },
		{ "watr", 0, "DEFAULT_PT_WATR" },
	};
	// The steps build on each other. The configurator survives a change from menu 3 to 4, but
	// opening the decoration menu ends it, and going from there to menu 8 brings back dust, the
	// regular choice. Water chosen while the configurator is active goes into the regular set and
	// ends the configurator.
	for (const Step &step : steps)
	{
		SCOPED_TRACE(std::string(step.action) + " " + std::to_string(step.argument));
		std::string action = step.action;
		if (action == "menu")
		{
			model->SetActiveMenu(step.argument);
		}
		else if (action == "config")
		{
			model->SetActiveTool(0, model->GetToolFromIdentifier("DEFAULT_UI_CONFIG"));
		}
		else
		{
			model->SetActiveTool(0, model->GetToolFromIdentifier("DEFAULT_PT_WATR"));
		}
		EXPECT_EQ(Slot(0), step.slot0);
	}
	EXPECT_FALSE(model->UsingConfigurationToolset());
	model->SetActiveTool(0, model->GetToolFromIdentifier("DEFAULT_UI_CONFIG"));
	EXPECT_EQ(Slot(1), "DEFAULT_UI_CONFIG_RELEASE");
	auto *release = dynamic_cast<ConfigTool::ReleaseTool *>(model->GetActiveTool(1));
	ASSERT_NE(release, nullptr);
	// The release tool refers to the regular tool of slot 1. If that default's element is not
	// enabled, the lookup gives null, and clearTool is expected to be null too.
	EXPECT_EQ(release->clearTool, model->GetToolFromIdentifier("DEFAULT_PT_NONE"));
	EXPECT_EQ(model->GetActiveTool(2), model->GetToolFromIdentifier("DEFAULT_UI_SAMPLE"));
	// The regular set kept its water while the configurator was in use.
	model->UseRegularToolset();
	EXPECT_EQ(Slot(0), "DEFAULT_PT_WATR");
}

TEST_F(ModelMenusTest, FavouritesMenuListsKnownFavouritesInOrder)
{
	FavoriteList &favorites = FavoriteList::Instance();
	// The list takes four additions and ends with three entries: the repeated one is dropped,
	// while the unknown one stays. The menu shows two, because an identifier without a tool is
	// left out there.
	favorites.AddFavorite("DEFAULT_PT_WATR");
	favorites.AddFavorite("DEFAULT_PT_NOSUCH");
	favorites.AddFavorite("DEFAULT_UI_SAMPLE");
	favorites.AddFavorite("DEFAULT_PT_WATR");
	// The favourites menu is made active before it is rebuilt, so the model's current tool list
	// has to follow the rebuild.
	model->SetActiveMenu(14);
	model->BuildFavoritesMenu();
	EXPECT_EQ(Identifiers(14), (std::vector<ByteString>{ "DEFAULT_PT_WATR", "DEFAULT_UI_SAMPLE" }));
	EXPECT_EQ(model->GetToolList(), model->GetMenuList()[14]->GetToolList());
	EXPECT_EQ(favorites.GetFavoritesList().size(), 3u);
	// The list is shared by the whole process and outlives this model. It is emptied by hand, or
	// the entries would reach later tests.
	favorites.RemoveFavorite("DEFAULT_PT_WATR");
	favorites.RemoveFavorite("DEFAULT_PT_NOSUCH");
	favorites.RemoveFavorite("DEFAULT_UI_SAMPLE");
	EXPECT_FALSE(favorites.AnyFavorites());
}

TEST_F(ModelMenusTest, FavouritesAreLoadedAsStoredAndStoredBack)
{
	// Written straight to the preferences, so the duplicate does not pass through AddFavorite and
	// must survive loading.
	Client::Instance().StorePrefArray("Favorites",
		{ Json::Value("DEFAULT_PT_DUST"), Json::Value("DEFAULT_PT_DUST"), Json::Value("DEFAULT_PT_WATR") });
	// The new model is built before the old one is destroyed, so it reads the preferences before
	// the old model's destructor runs.
	model = std::make_unique<GameModel>();
	FavoriteList &favorites = FavoriteList::Instance();
	EXPECT_EQ(favorites.GetFavoritesList().size(), 3u);
	EXPECT_EQ(Identifiers(14), (std::vector<ByteString>{ "DEFAULT_PT_DUST", "DEFAULT_PT_DUST", "DEFAULT_PT_WATR" }));
	// One call removes both copies, leaving water alone. Destroying the model then writes the list
	// back to the preferences.
	favorites.RemoveFavorite("DEFAULT_PT_DUST");
	model.reset();
	EXPECT_EQ(Client::Instance().LookUpPrefByteStringArray("Favorites"), std::vector<ByteString>{ "DEFAULT_PT_WATR" });
	// The loaded entry is removed again, so that the shared list is left empty.
	favorites.LoadFavoritesFromPrefs();
	favorites.RemoveFavorite("DEFAULT_PT_WATR");
}

TEST_F(ModelMenusTest, RegisteringAViewReplaysFifteenNotifications)
{
	RecordingView first;
	// The replay brings a new view up to date in a fixed order. Info tip, tool tip, log, placed
	// save, active tools and notifications are not part of it, so a view gets those only when they
	// change.
	model->AddObserver(&first);
	EXPECT_EQ(first.received, (std::vector<std::string>{ "Simulation", "Renderer", "Paused", "Save", "Brush",
								  "MenuList", "ToolList", "User", "Zoom", "ColourVisibility", "Colour", "Presets",
								  "ActivePreset", "QuickOptions", "LastTool" }));
	RecordingView second;
	model->AddObserver(&second);
	// Drops both replays, so that what remains comes from the two calls below. Both views must
	// then have received the same, in the same order.
	first.received.clear();
	second.received.clear();
	model->SetInfoTip("tip");
	model->Log("line", false);
	EXPECT_EQ(first.received, (std::vector<std::string>{ "InfoTip", "Log line" }));
	EXPECT_EQ(second.received, first.received);
}

TEST_F(ModelMenusTest, OperationsNotifyAsTheyChangeState)
{
	RecordingView view;
	model->AddObserver(&view);
	struct Case
	{
		const char *name;
		std::function<void(GameModel &)> change;
		std::vector<std::string> expected;
	};
	// The rows run in order on one model, and several rely on the one before. Menu 3 changes the
	// tool list alone because menu 2 already left the decoration set. Values that stay the same
	// give no notification, as with decoration set to true. Building the menus sends the group
	// from MenuList to LastTool twice.
	const Case cases[] = {
		{ "menus", [](GameModel &m) { m.BuildMenus(); },
			{ "Colour", "MenuList", "ToolList", "ActiveTools", "LastTool", "MenuList", "ToolList", "ActiveTools", "LastTool" } },
		{ "decoration menu", [](GameModel &m) { m.SetActiveMenu(15); }, { "ToolList", "ActiveTools" } },
		{ "another menu", [](GameModel &m) { m.SetActiveMenu(2); }, { "ToolList", "ActiveTools" } },
		{ "same menu kind", [](GameModel &m) { m.SetActiveMenu(3); }, { "ToolList" } },
		{ "same last tool", [](GameModel &m) { m.SetLastTool(m.GetLastTool()); }, {} },
		{ "decoration unchanged", [](GameModel &m) { m.SetDecoration(true); }, {} },
		{ "decoration off", [](GameModel &m) { m.SetDecoration(false); }, { "InfoTip" } },
		{ "ambient heat", [](GameModel &m) { m.SetAHeatEnable(false); }, { "InfoTip" } },
		{ "colour visibility twice", [](GameModel &m) { m.SetColourSelectorVisibility(false); }, {} },
		{ "zoom", [](GameModel &m) { m.SetZoomSize(10); }, { "Zoom" } },
		{ "place save", [](GameModel &m) { m.SetPlaceSave(nullptr); }, { "PlaceSave" } },
		{ "unknown notification", [](GameModel &m) { m.RemoveNotification(nullptr); }, { "Notifications" } },
		{ "brush", [](GameModel &m) { m.SetBrushID(1); }, { "Brush" } },
		{ "pause", [](GameModel &m) { m.SetPaused(true); }, { "Paused" } },
		{ "stepping", [](GameModel &m) { m.SetDebugStepping(true); }, { "Paused" } },
	};
	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		// Cleared for each row, so that a row is compared with its own notifications and not with
		// the replay or earlier rows.
		view.received.clear();
		testCase.change(*model);
		EXPECT_EQ(view.received, testCase.expected);
	}
}

TEST_F(ModelMenusTest, RepeatedColourPresetPutsTheSetToolIntoSlotZero)
{
	// The first choice of a preset just makes it active. Choosing it again while it is active puts
	// the decoration set tool into slot 0, and does so once more after another tool has taken the
	// slot.
	model->SetActiveColourPreset(2);
	EXPECT_EQ(model->GetActiveColourPreset(), 2);
	EXPECT_EQ(Slot(0), "DEFAULT_PT_DUST");
	model->SetActiveColourPreset(2);
	EXPECT_EQ(Slot(0), "DEFAULT_DECOR_SET");
	model->SetActiveTool(0, model->GetToolFromIdentifier("DEFAULT_PT_WATR"));
	model->SetActiveColourPreset(2);
	EXPECT_EQ(Slot(0), "DEFAULT_DECOR_SET");
	// The colour goes to the active preset, number 2, with its alpha of 6 kept.
	model->SetPresetColour(ui::Colour(9, 8, 7, 6));
	EXPECT_EQ(model->GetColourPresets()[2], ui::Colour(9, 8, 7, 6));
}

TEST_F(ModelMenusTest, TheDecorationColourReachesEveryDecorationTool)
{
	model->SetColourSelectorColour(ui::Colour(10, 20, 30, 40));
	for (Tool *tool : model->GetMenuList()[15]->GetToolList())
	{
		auto *decoration = dynamic_cast<DecorationTool *>(tool);
		// Stops the test if the menu holds a tool of another kind, since the pointer is used right
		// below.
		ASSERT_NE(decoration, nullptr);
		EXPECT_EQ(decoration->Red, 10);
		EXPECT_EQ(decoration->Alpha, 40);
	}
}
}
