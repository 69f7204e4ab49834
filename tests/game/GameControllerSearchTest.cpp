// The game screen's save browser: made on the first opening and shown again, with its state, on the next ones;
// a query given on opening fills its search box, an empty one leaves the box as it was.
#include "GameTestSupport.h"

#include "gui/search/SearchView.h"
#include "gui/toolkit/Textbox.h"

namespace
{
constexpr int ESCAPE = 27;

// The browser's search box is its only text box with this text.
bool ShowsQuery(ui::Window &window, const String &query)
{
	for (int index = 0; index < window.GetComponentCount(); ++index)
	{
		auto *box = dynamic_cast<ui::Textbox *>(window.GetComponent(index));
		if (box && box->GetText() == query)
		{
			return true;
		}
	}
	return false;
}

using ControllerSearchTest = ControllerTest;

TEST_F(ControllerSearchTest, TheBrowserIsMadeOnceAndShownAgainWithItsQuery)
{
	ui::Engine &engine = ui::Engine::Instance();
	controller->OpenSearch(String());
	auto *browser = dynamic_cast<SearchView *>(engine.GetTopWindow());
	ASSERT_NE(browser, nullptr);
	engine.Tick();
	engine.onKeyPress(ESCAPE, 0, false, false, false, false);
	EXPECT_EQ(engine.GetTopWindow(), controller->GetView());

	controller->OpenSearch("fire");
	EXPECT_EQ(engine.GetTopWindow(), browser);
	EXPECT_TRUE(ShowsQuery(*browser, "fire"));
	engine.Tick();
	engine.onKeyPress(ESCAPE, 0, false, false, false, false);
	// Closing the browser does not end it: the game controller keeps it until its own end.
	controller->Update();

	controller->OpenSearch(String());
	EXPECT_EQ(engine.GetTopWindow(), browser);
	EXPECT_TRUE(ShowsQuery(*browser, "fire"));
	// Opened while it is on top, it is not stacked twice.
	controller->OpenSearch(String());
	EXPECT_EQ(engine.CoveredWindowCount(), 1);
}
}
