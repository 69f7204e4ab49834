// The avatar button's click rules: any press but the right button, then a left release on the button; a release
// elsewhere keeps the press; a right click opens the owner's menu or does nothing.
#include "SaveWidgetSupport.h"

#include "gui/toolkit/AvatarButton.h"
#include "gui/toolkit/ContextMenu.h"

namespace
{
class AvatarButtonTest : public WidgetTest
{
protected:
	// An avatar without a name, so nothing is downloaded, at (10, 10), 40 × 40.
	ui::AvatarButton *ShowAvatar()
	{
		auto *avatar = Show(new ui::AvatarButton(ui::Point(10, 10), ui::Point(40, 40), ""));
		avatar->SetActionCallback([this] { log.push_back("action"); });
		return avatar;
	}
};

TEST_F(AvatarButtonTest, AClickNeedsAPressAndALeftReleaseOnTheButton)
{
	struct ClickCase
	{
		const char *name;
		int pressButton;
		int releaseButton;
		EventLog expected;
	};
	const ClickCase cases[] = {
		{ "left", 1, 1, { "action" } },
		{ "middle press, left release", 2, 1, { "action" } },
		{ "left press, middle release", 1, 2, {} },
		{ "right click", 3, 1, {} },
	};
	for (const ClickCase &click : cases)
	{
		SCOPED_TRACE(click.name);
		log.clear();
		ShowAvatar();
		Press(20, 20, click.pressButton);
		Release(20, 20, click.releaseButton);
		EXPECT_EQ(log, click.expected);
		Engine().CloseWindow();
		delete window;
	}
}

TEST_F(AvatarButtonTest, APressReleasedElsewhereWaitsForTheNextReleaseOnTheButton)
{
	ShowAvatar();
	Press(20, 20, 1);
	Release(200, 200, 1);
	EXPECT_TRUE(log.empty());
	Release(20, 20, 1);
	EXPECT_EQ(log, (EventLog{ "action" }));
	Release(20, 20, 1);
	EXPECT_EQ(log, (EventLog{ "action" }));
}

TEST_F(AvatarButtonTest, ARightClickOpensTheOwnersMenuAndTheChoiceIsIgnored)
{
	ui::AvatarButton *avatar = ShowAvatar();
	avatar->menu = std::make_unique<ui::ContextMenu>(avatar);
	avatar->menu->AddItem(ui::ContextMenuItem{ 4, "Profile", true });
	Click(20, 25, 3);
	EXPECT_EQ(Engine().GetTopWindow(), avatar->menu.get());
	Engine().CloseWindow();
	avatar->OnContextMenuAction(4);
	EXPECT_TRUE(log.empty());
}
}
