// The save preview's fixture: the loopback service serving one save's bytes, record and comments, an engine with
// a window under the preview, and a way into the preview window's parts.
#pragma once

#include "OnlineScreenTest.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveInfo.h"
#include "gui/preview/PreviewController.h"
#include "gui/preview/PreviewModel.h"
#include "gui/preview/SaveComment.h"
#include "gui/preview/PreviewView.h"
#include "graphics/PixelBuffer.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"

#include <map>
#include <string>

// Stands up a save preview against scripted replies and lets a test drive it with engine input and
// look at the result. A case calls Serve before Open, since opening starts the requests, then
// waits with TickUntilReady, acts through Click and Key, and checks pixels, widgets or the
// recorded requests. The two access classes reach into the view and the controller, and the
// pointers and references they give hold only while those live. The fixture owns one controller at
// a time.
class PreviewViewTestAccess
{
public:
	static ui::Button *Open(PreviewView &view)
	{
		return view.openButton;
	}
	static ui::Button *Fav(PreviewView &view)
	{
		return view.favButton;
	}
	static ui::Button *Report(PreviewView &view)
	{
		return view.reportButton;
	}
	static ui::Button *Submit(PreviewView &view)
	{
		return view.submitCommentButton;
	}
	// Null while nobody is signed in. Signing in or out under an open preview makes or removes the
	// box, so fetch it again afterwards.
	static ui::Textbox *CommentBox(PreviewView &view)
	{
		return view.addCommentBox;
	}
	static ui::Label *Hint(PreviewView &view)
	{
		return view.commentHintLabel;
	}
	static bool HintShown(PreviewView &view)
	{
		return view.hintShown;
	}
	static ui::Label *Page(PreviewView &view)
	{
		return view.pageInfo;
	}
	static ui::Label *AuthorDate(PreviewView &view)
	{
		return view.authorDateLabel;
	}
	static ui::Label *Views(PreviewView &view)
	{
		return view.viewsLabel;
	}
	static ui::ScrollPanel *Comments(PreviewView &view)
	{
		return view.commentsPanel;
	}
	// A flat list: avatar, name and text for each comment, or just name and text with avatars off.
	// With avatars the second comment's name is at index 4.
	static const std::vector<ui::Component *> &CommentParts(PreviewView &view)
	{
		return view.commentComponents;
	}
	static PixelBuffer *Picture(PreviewView &view)
	{
		return view.savePreview.get();
	}
	static const String &LoadError(PreviewView &view)
	{
		return view.loadErrorText;
	}
};

namespace preview_test
{
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
// The tests spell this ID out in their paths, such as /1234.qzs, so the two must change together.
constexpr int SAVE_ID = 1234;

// Three bytes become four digits, and a short last group is padded with =. The single byte M
// (0x4D) gives the group 0x4D0000, whose top two six-bit pieces are 19 and 16, so the text is
// TQ==. Empty input gives empty text.
inline std::string Base64(const std::string &bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string text;
	for (size_t index = 0; index < bytes.size(); index += 3)
	{
		uint32_t group = uint32_t(static_cast<unsigned char>(bytes[index])) << 16;
		if (index + 1 < bytes.size())
		{
			// Without the cast through unsigned char, a byte from 0x80 up could sign-extend and
			// set the bits of the byte before it.
			group |= uint32_t(static_cast<unsigned char>(bytes[index + 1])) << 8;
		}
		if (index + 2 < bytes.size())
		{
			group |= uint32_t(static_cast<unsigned char>(bytes[index + 2]));
		}
		text += digits[group >> 18 & 63];
		text += digits[group >> 12 & 63];
		text += index + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
		text += index + 2 < bytes.size() ? digits[group & 63] : '=';
	}
	return text;
}

// A save of that many cells with one dust particle in its middle.
inline std::string SaveBytes(int blockWidth, int blockHeight)
{
	GameSave save(blockWidth, blockHeight);
	Particle dust{};
	dust.type = PT_DUST;
	dust.x = float(blockWidth * 2);
	dust.y = float(blockHeight * 2);
	dust.temp = 295.15f;
	save.AddParticle(dust);
	std::vector<char> bytes = save.Serialise();
	return std::string(bytes.begin(), bytes.end());
}

inline Json::Value BytesReply(const std::string &bytes)
{
	Json::Value reply;
	reply["body_base64"] = Base64(bytes);
	return reply;
}

inline Json::Value TextReply(const std::string &text, int status = 200)
{
	Json::Value reply;
	reply["status"] = status;
	reply["body"] = text;
	return reply;
}

// The value becomes text here and is escaped once more when Serve writes the script, so the
// service sends the JSON itself as the body.
inline Json::Value JsonReply(const Json::Value &value)
{
	return TextReply(Json::writeString(Json::StreamWriterBuilder(), value));
}

// The record of save 1234 by "author", with whatever the case changes.
inline Json::Value Record(const Json::Value &changes = Json::Value(Json::objectValue))
{
	Json::Value record;
	record["ID"] = SAVE_ID;
	record["ScoreUp"] = 0;
	record["ScoreDown"] = 0;
	record["ScoreMine"] = 0;
	record["Username"] = "author";
	record["Name"] = "Bridge";
	record["Description"] = "Sand on a bridge";
	record["DateCreated"] = 1000;
	record["Date"] = 1000;
	record["Published"] = true;
	record["Favourite"] = false;
	record["Comments"] = 0;
	record["Views"] = 7;
	record["Version"] = 3;
	record["Tags"].append("sand");
	// Each changed key replaces the whole default value: a changed Tags list is not added to the
	// one above. Comments is only the stated total and is not tied to what the comment route
	// serves.
	for (const std::string &key : changes.getMemberNames())
	{
		record[key] = changes[key];
	}
	return record;
}

inline Json::Value Comment(const std::string &id, const std::string &name, const std::string &text)
{
	Json::Value comment;
	comment["UserID"] = id;
	comment["Username"] = name;
	comment["FormattedUsername"] = name;
	comment["Text"] = text;
	return comment;
}

inline Json::Value Comments(int count, const std::string &name = "reader")
{
	Json::Value page(Json::arrayValue);
	for (int index = 0; index < count; ++index)
	{
		page.append(Comment(std::to_string(index + 1), name, "Comment number " + std::to_string(index)));
	}
	return page;
}
}

class SavePreviewTest : public OnlineScreenTest
{
protected:
	void SetUp() override
	{
		OnlineScreenTest::SetUp();
	}
	void TearDown() override
	{
		// The controller goes while everything the base fixture set up still stands. Loops that
		// delete it themselves must also set it to null, or this would delete it twice.
		delete controller;
		OnlineScreenTest::TearDown();
	}

	// Replies by path: the save's bytes, its record and its first page of comments unless the case says otherwise.
	void Serve(std::map<std::string, Json::Value> routes)
	{
		using namespace preview_test;
		// Each call starts from these defaults, so a second call's script holds none of the first
		// call's routes. Keys are compared as whole strings: a path with a query stands beside the
		// bare default path and does not replace it.
		std::map<std::string, Json::Value> defaults = { { "/1234.qzs", BytesReply(SaveBytes(20, 12)) },
			{ "/Browse/View.json", JsonReply(Record()) },
			{ "/Browse/Comments.json", JsonReply(Json::Value(Json::arrayValue)) } };
		for (auto &[path, reply] : routes)
		{
			defaults[path] = reply;
		}
		Json::Value script(Json::objectValue);
		for (auto &[path, reply] : defaults)
		{
			script[path] = reply;
		}
		Script(Json::writeString(Json::StreamWriterBuilder(), script));
	}
	static void SignIn(const std::string &name = "sandy")
	{
		User user(7, name);
		user.SessionID = "sid";
		user.SessionKey = "key";
		Client::Instance().SetSignedInUser(user);
	}

	PreviewView &Open(int saveID = preview_test::SAVE_ID, int saveDate = 0, bool instant = false)
	{
		controller = new PreviewController(saveID, saveDate, instant, [this] {
			++done;
			openRequestedWhenDone = controller->IsOpenRequested();
		});
		Engine().ShowWindow(controller->GetView());
		return View();
	}
	PreviewView &View()
	{
		return *static_cast<PreviewView *>(controller->GetView());
	}
	// A save that cannot be read never gets this far, so a test of one has to wait for something
	// else.
	bool TickUntilReady()
	{
		return TickUntil([this] {
			SaveInfo *save = controller->GetSaveInfo();
			return save && save->GetGameSave() && Requests().size() >= 3 && View().GetComponentCount() > 0;
		});
	}
	std::vector<std::string> Paths() const
	{
		std::vector<std::string> paths;
		for (const Json::Value &request : Requests())
		{
			paths.push_back(request["path"].asString());
		}
		return paths;
	}
	// Compares the whole path with its query, and counts over the whole test: a later Serve does
	// not reset it.
	int RequestsTo(const std::string &path) const
	{
		int count = 0;
		for (const std::string &seen : Paths())
		{
			count += seen == path;
		}
		return count;
	}
	ui::Point ScreenOf(const ui::Component &component) const
	{
		return component.GetScreenPos();
	}
	void Click(const ui::Component &component)
	{
		ui::Point at = ScreenOf(component) + ui::Point(component.size.X / 2, component.size.Y / 2);
		// From outside, so that a widget made under a resting mouse sees it come in.
		Engine().onMouseMove(0, 0);
		Engine().onMouseMove(at.X, at.Y);
		Engine().onMouseDown(at.X, at.Y, 1);
		Engine().onMouseUp(at.X, at.Y, 1);
	}
	void Key(int key)
	{
		Engine().onKeyPress(key, 0, false, false, false, false);
	}
	// Reads the canvas as the last Draw left it, without the top byte, so draw first.
	uint32_t Pixel(int x, int y) const
	{
		return canvas->Pixels()[y * WINDOWW + x] & 0xFFFFFF;
	}
	// The text of every label in the top window, then Escape, from inside a blocking dialog's loop.
	void AnswerBlockingDialog(std::string &shown)
	{
		// Queue these before the call that blocks; shown is filled by reference and must outlive
		// the dialog. Only direct children are read here, unlike in TopTexts.
		frontEnd.QueueFrame({});
		frontEnd.QueueFrame({ [&shown](ui::Engine &engine) {
			ui::Window *top = engine.GetTopWindow();
			for (int index = 0; index < top->GetComponentCount(); ++index)
			{
				if (auto *label = dynamic_cast<ui::Label *>(top->GetComponent(index)))
				{
					shown += label->GetText().EncodeUtf8() + "|";
				}
			}
			engine.onKeyPress(preview_test::ESCAPE, 0, false, false, false, false);
		} });
	}
	// The labels of the dialog on top, its panels' included, joined.
	std::string TopTexts() const
	{
		std::string shown;
		ui::Window *top = Engine().GetTopWindow();
		for (int index = 0; index < top->GetComponentCount(); ++index)
		{
			AddTexts(top->GetComponent(index), shown);
		}
		return shown;
	}
	static void AddTexts(ui::Component *component, std::string &shown)
	{
		if (auto *label = dynamic_cast<ui::Label *>(component))
		{
			shown += label->GetText().EncodeUtf8() + "|";
		}
		if (auto *panel = dynamic_cast<ui::Panel *>(component))
		{
			for (int index = 0; index < panel->GetChildCount(); ++index)
			{
				AddTexts(panel->GetChild(index), shown);
			}
		}
	}

	PreviewController *controller = nullptr;
	int done = 0;
	bool openRequestedWhenDone = false;
};

class PreviewControllerTestAccess
{
public:
	static PreviewModel &Model(PreviewController &controller)
	{
		return *controller.model;
	}
};
