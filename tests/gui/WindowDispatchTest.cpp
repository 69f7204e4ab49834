// Which component of a window gets each event, in which order and in which coordinates; the halt, skip and
// deletion flags; components added and removed inside handlers.
#include "GuiTestSupport.h"

#include <functional>

namespace
{
// Sends mouse, key, text, tick, draw and file-drop events to a window with three probe children
// and compares the exact log they leave. Input mostly enters through the engine, which passes it
// to the window; the window walks its children and then calls its own handler, and each step
// appends to the shared log. Simple rules are rows of a table, each run on a freshly built window.
// The later tests hang a reaction on a probe or the window to halt, remove, add or mark for
// deletion in the middle of a dispatch.
constexpr int ESCAPE = 27;
constexpr int RETURN = 13;
// Scan code 88 with bit 30 set, which the log shows in decimal as 1073741912.
constexpr int KEYPAD_ENTER = 0x40000058;

// A window at (100, 50), 200 × 100, with A at (10, 10) and B at (30, 20), both 50 × 30 and overlapping, B added
// later and so on top, and C at (150, 60), 20 × 20. Screen (140, 75) is window-local (40, 25): over A and B.
class WindowDispatchTest : public EngineTest
{
protected:
	void SetUp() override
	{
		EngineTest::SetUp();
		window = new LogWindow("W", log, ui::Point(100, 50), ui::Point(200, 100));
		// The order of adding gives the indices A 0, B 1 and C 2, on which the tests that remove
		// by index depend.
		a = window->AddProbe("A", ui::Point(10, 10), ui::Point(50, 30));
		b = window->AddProbe("B", ui::Point(30, 20), ui::Point(50, 30));
		c = window->AddProbe("C", ui::Point(150, 60), ui::Point(20, 20));
		Engine().ShowWindow(window);
	}

	LogWindow *window = nullptr;
	Probe *a = nullptr;
	Probe *b = nullptr;
	Probe *c = nullptr;
};

// One row of the table: prepare runs, the log is emptied, event runs, and the whole log must then
// equal expected. A surplus entry fails the row just as a lacking one does.
struct DispatchCase
{
	// Shown in the failure message, since all rows share one test.
	const char *name;
	// Changes flags or focus, and may send events whose log entries are then dropped.
	std::function<void(ui::Engine &, ui::Window &, Probe &a, Probe &b, Probe &c)> prepare;
	std::function<void(ui::Engine &)> event;
	EventLog expected;
};

// Stands in for prepare where the window is used as built; calling an empty std::function would
// throw.
void Nothing(ui::Engine &, ui::Window &, Probe &, Probe &, Probe &)
{
}

// Click, Unclick and the wheel use the child's own coordinates, Down and Up the window's, and the
// window's handlers the screen's. A press at (140, 75) is thus Click(10,5) for B, as 140 - 100 -
// 30 = 10 and 75 - 50 - 20 = 5, but Down(40,25) for each child. Presses, releases, wheel and moves
// walk from the last added child to the first, ticks from the first to the last. The right edge is
// inclusive: 100 + 200 = 300 is inside, 301 is not.
const DispatchCase DISPATCH_CASES[] = {
	{ "press on two overlapping children clicks the top one and reaches every live one", Nothing,
		[](ui::Engine &e) { e.onMouseDown(140, 75, 1); },
		{ "B.Click(10,5,1)", "C.Down(40,25,1)", "B.Down(40,25,1)", "A.Down(40,25,1)", "W.OnMouseDown(140,75,1)" } },
	{ "a hidden child on top lets the press through to the one below",
		[](ui::Engine &, ui::Window &, Probe &, Probe &b, Probe &) { b.visible = false; },
		[](ui::Engine &e) { e.onMouseDown(140, 75, 1); },
		{ "A.Click(30,15,1)", "C.Down(40,25,1)", "A.Down(40,25,1)", "W.OnMouseDown(140,75,1)" } },
	{ "a disabled child on top lets the press through to the one below",
		[](ui::Engine &, ui::Window &, Probe &, Probe &b, Probe &) { b.enabled = false; },
		[](ui::Engine &e) { e.onMouseDown(140, 75, 3); },
		{ "A.Click(30,15,3)", "C.Down(40,25,3)", "A.Down(40,25,3)", "W.OnMouseDown(140,75,3)" } },
	{ "a press on empty space inside clicks nothing and does not try to exit", Nothing,
		[](ui::Engine &e) { e.onMouseDown(200, 55, 1); },
		{ "C.Down(100,5,1)", "B.Down(100,5,1)", "A.Down(100,5,1)", "W.OnMouseDown(200,55,1)" } },
	{ "a press outside the window tries to exit", Nothing, [](ui::Engine &e) { e.onMouseDown(50, 20, 1); },
		{ "C.Down(-50,-30,1)", "B.Down(-50,-30,1)", "A.Down(-50,-30,1)", "W.OnMouseDown(50,20,1)",
			"W.OnTryExit(0)" } },
	{ "a press on the right edge counts as inside", Nothing, [](ui::Engine &e) { e.onMouseDown(300, 150, 1); },
		{ "C.Down(200,100,1)", "B.Down(200,100,1)", "A.Down(200,100,1)", "W.OnMouseDown(300,150,1)" } },
	{ "a press one pixel beyond the right edge is outside", Nothing,
		[](ui::Engine &e) { e.onMouseDown(301, 60, 1); },
		{ "C.Down(201,10,1)", "B.Down(201,10,1)", "A.Down(201,10,1)", "W.OnMouseDown(301,60,1)",
			"W.OnTryExit(0)" } },
	{ "a press one pixel above the top edge is outside", Nothing, [](ui::Engine &e) { e.onMouseDown(150, 49, 1); },
		{ "C.Down(50,-1,1)", "B.Down(50,-1,1)", "A.Down(50,-1,1)", "W.OnMouseDown(150,49,1)", "W.OnTryExit(0)" } },
	{ "a release unclicks the top child and reaches every live one", Nothing,
		[](ui::Engine &e) { e.onMouseUp(140, 75, 1); },
		{ "B.Unclick(10,5,1)", "C.Up(40,25,1)", "B.Up(40,25,1)", "A.Up(40,25,1)", "W.OnMouseUp(140,75,1)" } },
	{ "the wheel over the top child reaches it inside and every live child in its own coordinates", Nothing,
		[](ui::Engine &e) { e.onMouseWheel(140, 75, -1); },
		{ "B.WheelInside(10,5,-1)", "C.Wheel(-110,-35,-1)", "B.Wheel(10,5,-1)", "A.Wheel(30,15,-1)",
			"W.OnMouseWheel(140,75,-1)" } },
	{ "a hidden child on top takes the wheel's hit from the child below",
		[](ui::Engine &, ui::Window &, Probe &, Probe &b, Probe &) { b.visible = false; },
		[](ui::Engine &e) { e.onMouseWheel(140, 75, 2); },
		{ "C.Wheel(-110,-35,2)", "A.Wheel(30,15,2)", "W.OnMouseWheel(140,75,2)" } },
	{ "keys and text go to the focused child, then to the window",
		[](ui::Engine &, ui::Window &w, Probe &, Probe &b, Probe &) { w.SetFocusedComponent(&b); },
		[](ui::Engine &e) {
			// 'a' is logged as 97, and text by its length, so "ab" gives 2.
			e.onKeyPress('a', 4, false, false, false, false);
			e.onKeyRelease('a', 4, false, false, false, false);
			e.onTextInput(String("ab"));
		},
		{ "B.KeyPress(97)", "W.OnKeyPress(97)", "B.KeyRelease(97)", "W.OnKeyRelease(97)", "B.Text(2)",
			"W.OnTextInput(2)" } },
	{ "a disabled focused child gets no keys",
		[](ui::Engine &, ui::Window &w, Probe &, Probe &b, Probe &) {
			// B takes the focus while still enabled, so the row covers a child that is disabled
			// after it was focused.
			w.SetFocusedComponent(&b);
			b.enabled = false;
		},
		[](ui::Engine &e) {
			e.onKeyPress('a', 4, false, false, false, false);
			e.onTextInput(String("ab"));
		},
		{ "W.OnKeyPress(97)", "W.OnTextInput(2)" } },
	{ "Escape tries to exit and Return and keypad Enter try okay, after the handlers", Nothing,
		[](ui::Engine &e) {
			// OnTryExit gets 1 for Escape, while the presses outside the window above give 0.
			e.onKeyPress(ESCAPE, 41, false, false, false, false);
			// Return is sent with the first flag set and must try okay all the same.
			e.onKeyPress(RETURN, 40, true, false, false, false);
			e.onKeyPress(KEYPAD_ENTER, 88, false, false, false, false);
		},
		{ "W.OnKeyPress(27)", "W.OnTryExit(1)", "W.OnKeyPress(13)", "W.OnTryOkay(0)", "W.OnKeyPress(1073741912)",
			"W.OnTryOkay(0)" } },
	{ "each tick hovers the topmost enabled child and ticks every child",
		[](ui::Engine &e, ui::Window &, Probe &, Probe &b, Probe &c) {
			// The tick takes the hover from the last mouse position, so the move has to come
			// first. B then hovers although hidden, and C ticks although disabled.
			e.onMouseMove(140, 75);
			b.visible = false;
			c.enabled = false;
		},
		[](ui::Engine &e) { e.Tick(); },
		{ "B.Hover(10,5)", "A.Tick()", "B.Tick()", "C.Tick()", "W.OnTick(100)" } },
	{ "a disabled child on top leaves the hover to the one below",
		[](ui::Engine &e, ui::Window &, Probe &, Probe &b, Probe &) {
			// Disabling, unlike hiding, passes the hover on: (140, 75) is (30, 15) in A. B still
			// gets its tick.
			e.onMouseMove(140, 75);
			b.enabled = false;
		},
		[](ui::Engine &e) { e.Tick(); },
		{ "A.Hover(30,15)", "A.Tick()", "B.Tick()", "C.Tick()", "W.OnTick(100)" } },
	{ "a move into a child enters it", [](ui::Engine &e, ui::Window &, Probe &, Probe &, Probe &) { e.onMouseMove(105, 55); },
		[](ui::Engine &e) { e.onMouseMove(115, 65); },
		{ "A.MovedInside(5,5,10,10)", "A.Enter(5,5)", "W.OnMouseMove(115,65,10,10)" } },
	{ "a move inside a child does not enter it again",
		[](ui::Engine &e, ui::Window &, Probe &, Probe &, Probe &) { e.onMouseMove(115, 65); },
		[](ui::Engine &e) { e.onMouseMove(117, 66); },
		{ "A.MovedInside(7,6,2,1)", "W.OnMouseMove(117,66,2,1)" } },
	{ "a move out of a child leaves it", [](ui::Engine &e, ui::Window &, Probe &, Probe &, Probe &) { e.onMouseMove(115, 65); },
		[](ui::Engine &e) { e.onMouseMove(105, 55); },
		{ "A.Leave(-5,-5)", "W.OnMouseMove(105,55,-10,-10)" } },
	{ "a move onto two overlapping children enters both, the top one first",
		[](ui::Engine &e, ui::Window &, Probe &, Probe &, Probe &) { e.onMouseMove(200, 140); },
		[](ui::Engine &e) { e.onMouseMove(140, 75); },
		{ "B.MovedInside(10,5,-60,-65)", "B.Enter(10,5)", "A.MovedInside(30,15,-60,-65)", "A.Enter(30,15)",
			"W.OnMouseMove(140,75,-60,-65)" } },
	{ "hidden and disabled children hear no moves",
		[](ui::Engine &e, ui::Window &, Probe &a, Probe &b, Probe &) {
			// Starts from a known point clear of all three children, so the move that counts has
			// the difference 140 - 200 = -60 and 75 - 140 = -65.
			e.onMouseMove(200, 140);
			a.visible = false;
			b.enabled = false;
		},
		[](ui::Engine &e) { e.onMouseMove(140, 75); }, { "W.OnMouseMove(140,75,-60,-65)" } },
};

TEST_F(WindowDispatchTest, EachEventReachesTheComponentsByTheRules)
{
	for (const DispatchCase &dispatchCase : DISPATCH_CASES)
	{
		SCOPED_TRACE(dispatchCase.name);
		// The framework has already run SetUp before the test body and will run TearDown after it,
		// so tearing down first keeps the pairs balanced while giving each row new probes and
		// flags.
		TearDown();
		SetUp();
		dispatchCase.prepare(Engine(), *window, *a, *b, *c);
		// Drops the deletions logged by the teardown and whatever prepare caused.
		log.clear();
		dispatchCase.event(Engine());
		EXPECT_EQ(log, dispatchCase.expected);
	}
}

TEST_F(WindowDispatchTest, PressesMoveTheFocusAndReleasesLeaveIt)
{
	Engine().onMouseDown(140, 75, 1);
	EXPECT_EQ(window->GetFocusedComponent(), b);
	EXPECT_TRUE(b->IsFocused());
	// Local (15, 15) lies over A alone, so a release that moved the focus would show here.
	Engine().onMouseUp(115, 65, 1);
	EXPECT_EQ(window->GetFocusedComponent(), b);
	// Local (100, 5) is clear of all children, and such a press takes the focus away from B.
	Engine().onMouseDown(200, 55, 1);
	EXPECT_EQ(window->GetFocusedComponent(), nullptr);
	EXPECT_FALSE(b->IsFocused());
}

TEST_F(WindowDispatchTest, TheFirstAddedChildUnderTheMouseBecomesTheHoverTargetAndIsDrawnAfterTheOthers)
{
	Engine().onMouseMove(140, 75);
	// B lies on top of A at this point, yet A is the target: the walk runs from top to bottom and
	// the last child it enters stays.
	EXPECT_EQ(window->GetHoverTarget(), a);
	window->SetFocusedComponent(c);
	log.clear();
	window->DispatchDraw();
	// Plain order would be A, B, C. The hover target is held back until after the others, and the
	// focused child comes last of all. Positions are the screen's: A is at 100 + 10 and 50 + 10.
	EXPECT_EQ(log, (EventLog{ "W.OnDraw()", "B.Draw(130,70)", "A.Draw(110,60)", "C.Draw(250,110)" }));
	// Leaving every child keeps the hover target.
	Engine().onMouseMove(0, 0);
	EXPECT_EQ(window->GetHoverTarget(), a);
}

TEST_F(WindowDispatchTest, DrawingSkipsHiddenChildrenAndOffScreenOnesWhenAsked)
{
	b->visible = false;
	// C now spans -100 to -80 on the screen, wholly left of it.
	c->position = ui::Point(-200, 0);
	log.clear();
	window->DispatchDraw();
	// C is still drawn, since drawOffscreen is on unless a test clears it; B is left out for being
	// hidden.
	EXPECT_EQ(log, (EventLog{ "W.OnDraw()", "A.Draw(110,60)", "C.Draw(-100,50)" }));
	window->drawOffscreen = false;
	log.clear();
	window->DispatchDraw();
	EXPECT_EQ(log, (EventLog{ "W.OnDraw()", "A.Draw(110,60)" }));
	// Right at the screen's left edge is still on it.
	c->position = ui::Point(-120, 0);
	log.clear();
	window->DispatchDraw();
	// Screen x is 100 - 120 = -20, and with a width of 20 the right edge falls exactly on 0.
	EXPECT_EQ(log, (EventLog{ "W.OnDraw()", "A.Draw(110,60)", "C.Draw(-20,50)" }));
}

TEST_F(WindowDispatchTest, AHaltSkipsTheWalkAndTheHandlersUntilTheNextTick)
{
	b->react = [this](const std::string &event) {
		if (event == "Down")
		{
			// The walk goes C, B, A, so halting in B's Down cuts off A and the window's
			// OnMouseDown.
			window->Halt();
		}
	};
	log.clear();
	Engine().onMouseDown(140, 75, 1);
	Engine().onMouseUp(140, 75, 1);
	Engine().onMouseMove(141, 75);
	Engine().onKeyPress(ESCAPE, 41, false, false, false, false);
	// Keys still reach the focused child, and Escape still tries to exit.
	EXPECT_EQ(log, (EventLog{ "B.Click(10,5,1)", "C.Down(40,25,1)", "B.Down(40,25,1)", "B.KeyPress(27)",
						"W.OnTryExit(1)" }));
	log.clear();
	Engine().Tick();
	Engine().onMouseUp(140, 75, 1);
	// The tick that lifts the halt is itself still affected: OnTick runs, but no child ticks. The
	// release after it walks through all three again.
	EXPECT_EQ(log, (EventLog{ "W.OnTick(100)", "B.Unclick(10,5,1)", "C.Up(40,25,1)", "B.Up(40,25,1)",
						"A.Up(40,25,1)", "W.OnMouseUp(140,75,1)" }));
}

TEST_F(WindowDispatchTest, RemovingAComponentInsideAHandlerStopsTheWalkButNotTheHandlers)
{
	b->react = [this](const std::string &event) {
		if (event == "Click")
		{
			// Removing by pointer does not delete, so B may finish its handler and the test has to
			// delete it at the end.
			window->RemoveComponent(b);
		}
	};
	log.clear();
	Engine().onMouseDown(140, 75, 1);
	Engine().onMouseUp(140, 75, 1);
	// B's removal comes before the Down walk, so no child hears Down. The release before the next
	// tick reaches no child either, while both window handlers still run.
	EXPECT_EQ(log, (EventLog{ "B.Click(10,5,1)", "W.OnMouseDown(140,75,1)", "W.OnMouseUp(140,75,1)" }));
	EXPECT_EQ(b->GetParentWindow(), nullptr);
	EXPECT_EQ(window->GetFocusedComponent(), nullptr);
	EXPECT_EQ(window->GetComponentCount(), 2);
	log.clear();
	Engine().Tick();
	Engine().Tick();
	// The first tick only clears the stop and calls OnTick; the second one reaches A and C.
	EXPECT_EQ(log, (EventLog{ "W.OnTick(100)", "A.Tick()", "C.Tick()", "W.OnTick(100)" }));
	delete b;
}

TEST_F(WindowDispatchTest, AChildThatDeletesItselfInAMoveHearsNothingMoreOfIt)
{
	b->react = [this](const std::string &event) {
		if (event == "Moved")
		{
			// Index 1 is B, and removing by index deletes it during its own handler, so nothing
			// after this call may use b.
			window->RemoveComponent(1);
		}
	};
	// Moved is logged on request; the other tests move the mouse and expect logs without it.
	b->logMoved = true;
	Engine().onMouseMove(200, 140);
	// In B's coordinates the mouse is at 200 - 100 - 30 = 70 and 140 - 50 - 20 = 70. The
	// difference counts from (0, 0), as this is the first move.
	EXPECT_EQ(log, (EventLog{ "B.Moved(70,70,200,140)", "B.deleted()", "W.OnMouseMove(200,140,200,140)" }));
	EXPECT_EQ(window->GetComponentCount(), 2);
	EXPECT_EQ(window->GetHoverTarget(), nullptr);
}

TEST_F(WindowDispatchTest, AComponentAddedInsideAHandlerUnderTheMouseIsEnteredAndTheWalkGoesOn)
{
	// Local (180, 90), where D will appear. Entering goes by this last move and not by the place
	// of the press, hence Enter(10,10).
	Engine().onMouseMove(280, 140);
	b->react = [this](const std::string &event) {
		if (event == "Down")
		{
			// D joins the list behind the point the walk has reached, so it is entered but gets no
			// Down, and A is still next.
			window->AddProbe("D", ui::Point(170, 80), ui::Point(20, 20));
		}
	};
	log.clear();
	Engine().onMouseDown(140, 75, 1);
	EXPECT_EQ(log, (EventLog{ "B.Click(10,5,1)", "C.Down(40,25,1)", "B.Down(40,25,1)", "D.Enter(10,10)",
						"A.Down(40,25,1)", "W.OnMouseDown(140,75,1)" }));
}

TEST_F(WindowDispatchTest, AddingUnderTheMouseEntersOnlyWhenTheMouseIsStrictlyInside)
{
	struct Case
	{
		int mouseX, mouseY;
		EventLog expected;
	};
	// D covers screen x 110 to 130 and y 60 to 80. At 110 the offset is 0 and at 130 it is 20, and
	// neither counts; 129 gives 19, the last column that does.
	const Case cases[] = {
		{ 115, 65, { "D.Enter(5,5)" } },
		{ 110, 65, {} },
		{ 115, 60, {} },
		{ 129, 79, { "D.Enter(19,19)" } },
		{ 130, 65, {} },
	};
	for (const Case &testCase : cases)
	{
		// The mouse must be in place before D is added, because adding is what is tested. Entries
		// the move causes in other children are cleared next.
		Engine().onMouseMove(testCase.mouseX, testCase.mouseY);
		log.clear();
		Probe *d = window->AddProbe("D", ui::Point(10, 10), ui::Point(20, 20));
		EXPECT_EQ(log, testCase.expected) << testCase.mouseX << "," << testCase.mouseY;
		// Taken out again each round, so no earlier D lies under the mouse in the next case.
		window->RemoveComponent(d);
		delete d;
	}
}

TEST_F(WindowDispatchTest, ComponentsBelongToOneWindowAndRemovingByIndexDeletes)
{
	// Never shown, and destroyed at the end of the test together with A, which it owns by then.
	LogWindow other("O", log, ui::Point(0, 0), ui::Point(10, 10));
	// A component that already has a window is refused and stays where it is; it has to be removed
	// there first, as below.
	other.AddComponent(a);
	EXPECT_EQ(a->GetParentWindow(), window);
	EXPECT_EQ(other.GetComponentCount(), 0);

	window->RemoveComponent(a);
	other.AddComponent(a);
	EXPECT_EQ(a->GetParentWindow(), &other);
	EXPECT_EQ(window->GetComponent(0), b);
	// With A gone the list is B, C, so index 2 is past the end and gives null.
	EXPECT_EQ(window->GetComponent(2), nullptr);

	log.clear();
	// An index out of range is ignored, so the log below holds the deletion of B alone.
	window->RemoveComponent(5);
	window->RemoveComponent(0);
	EXPECT_EQ(log, (EventLog{ "B.deleted()" }));
	EXPECT_EQ(window->GetComponent(0), c);
	// A belongs to the other window now, and a removal through the wrong one changes nothing.
	window->RemoveComponent(a);
	EXPECT_EQ(a->GetParentWindow(), &other);
}

TEST_F(WindowDispatchTest, AWindowMarkedForDeletionInItsKeyHandlerIsDeletedAfterEscapeAndReturn)
{
	for (int key : { ESCAPE, RETURN })
	{
		TearDown();
		SetUp();
		window->react = [this](const std::string &event) {
			if (event == "OnKeyPress")
			{
				// This only sets a mark. The try handler that follows the key handler still runs
				// on a live window, and the deletion comes last.
				window->MarkForDeletion();
			}
		};
		log.clear();
		// The scan code is 0 for both keys: the key code alone decides which try handler runs.
		Engine().onKeyPress(key, 0, false, false, false, false);
		std::string tryEvent = key == ESCAPE ? "W.OnTryExit(1)" : "W.OnTryOkay(0)";
		// The window logs its deletion before its children, which go in the order they were added.
		EXPECT_EQ(log, (EventLog{ "W.OnKeyPress(" + std::to_string(key) + ")", tryEvent, "W.deleted()", "A.deleted()",
							"B.deleted()", "C.deleted()" }));
		EXPECT_EQ(Engine().GetTopWindow(), nullptr);
	}
}

TEST_F(WindowDispatchTest, DeletionWaitsForTheEndOfADispatchThatDeletes)
{
	// Draw, focus and file-drop dispatches never delete; the next tick does.
	window->MarkForDeletion();
	log.clear();
	window->DispatchDraw();
	// A dropped file is logged by the length of its name, 8 characters here.
	Engine().onFileDrop("save.qzs");
	EXPECT_EQ(log, (EventLog{ "W.OnDraw()", "A.Draw(110,60)", "B.Draw(130,70)", "C.Draw(250,110)", "W.OnFileDrop(8)" }));
	log.clear();
	Engine().Tick();
	// The tick calls OnTick and then deletes; the mark already keeps the children from ticking.
	EXPECT_EQ(log, (EventLog{ "W.OnTick(100)", "W.deleted()", "A.deleted()", "B.deleted()", "C.deleted()" }));
}
}
