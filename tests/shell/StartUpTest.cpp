// The start-up steps that open a save named on the command line: each failure shows its error over the empty
// screen and gives nothing to open; a save link first shows the loading box at once.
#include "ShellTestSupport.h"

#include "StartUp.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/toolkit/Label.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// The texts of the error dialog on top, or an empty list when no error dialog is on top.
std::vector<std::string> ErrorTexts(ui::Engine &engine)
{
	std::vector<std::string> texts;
	auto *message = dynamic_cast<ErrorMessage *>(engine.GetTopWindow());
	for (int index = 0; message && index < message->GetComponentCount(); ++index)
	{
		if (auto *label = dynamic_cast<ui::Label *>(message->GetComponent(index)))
		{
			texts.push_back(label->GetText().EncodeUtf8());
		}
	}
	return texts;
}

bool Shows(const std::vector<std::string> &texts, const std::string &text)
{
	return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class StartUpTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(frontEnd.OpenDisplay(), 0);
	}
	ControlledSdlFrontEnd frontEnd;
};

TEST_F(StartUpTest, ASaveLinkShowsTheLoadingBoxThenItsError)
{
	struct Case
	{
		const char *link;
		const char *error;
	};
	// Without the request manager started every web call fails as a failing server would.
	const Case cases[] = {
		{ "qzsave1234", "Invalid save link" },
		{ "web:1234", "Not a qzsave link" },
		{ "qzsave:", "No Save ID" },
		{ "qzsave:12a", "Not a number" },
		{ "qzsave:1234#Title", "Could not load save info" },
	};
	for (const Case &each : cases)
	{
		SCOPED_TRACE(each.link);
		EngineOverFrontEnd started(frontEnd);
		started.engine.canvas->Clear();
		EXPECT_EQ(OpenCommandLineSaveLink(each.link, frontEnd), nullptr);
		EXPECT_TRUE(Shows(ErrorTexts(started.engine), each.error));
		// The box's text in its colour sits at the screen's centre.
		uint32_t *pixels = started.engine.canvas->Pixels();
		bool textDrawn = false;
		for (int y = 424 / 2 - 5; y < 424 / 2 + 7; ++y)
		{
			for (int x = 629 / 2 - 40; x < 629 / 2 + 40; ++x)
			{
				textDrawn = textDrawn || (pixels[y * 629 + x] & 0xFFFFFF) == 0x8C8CFF;
			}
		}
		EXPECT_TRUE(textDrawn);
	}
}

TEST_F(StartUpTest, AnOpenedFileGivesItsSaveOrItsError)
{
	std::string folder = testing::TempDir();
	std::ofstream(folder + "/empty.qzs");
	std::ofstream(folder + "/broken.qzs") << "not a save at all";
	struct Case
	{
		std::string value;
		const char *error;
	};
	const Case cases[] = {
		{ "no such save", "Could not open file" },
		{ folder + "/empty.qzs", "Could not read file" },
	};
	for (const Case &each : cases)
	{
		SCOPED_TRACE(each.value);
		EngineOverFrontEnd started(frontEnd);
		EXPECT_EQ(OpenCommandLineSave(each.value), nullptr);
		EXPECT_TRUE(Shows(ErrorTexts(started.engine), each.error));
	}
	EngineOverFrontEnd started(frontEnd);
	EXPECT_EQ(OpenCommandLineSave(folder + "/broken.qzs"), nullptr);
	std::vector<std::string> texts = ErrorTexts(started.engine);
	ASSERT_FALSE(texts.empty());
	EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
		[](const std::string &text) { return text.rfind("Could not open save file:\n", 0) == 0; }));
}
}
