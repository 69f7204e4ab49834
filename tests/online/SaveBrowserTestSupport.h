// The save browser's fixture: the loopback service with scripted save lists and tags, a fresh engine under a
// game-screen window, a browser with a clock the test sets and a preview hook that records what it was asked
// to open, ticking until a condition holds, and the service's log read back as paths and query fields.
#pragma once

#include "OnlineScreenTest.h"
#include "GuiTestSupport.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "gui/search/SearchController.h"
#include "gui/search/SearchModel.h"
#include "gui/search/SearchView.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Panel.h"
#include "gui/toolkit/RichLabel.h"
#include "gui/toolkit/SaveButton.h"
#include "gui/toolkit/Spinner.h"
#include "gui/toolkit/Textbox.h"

#include <map>
#include <string>
#include <vector>

class SearchViewTestAccess
{
public:
	static std::vector<ui::SaveButton *> Tiles(SearchView &view)
	{
		std::vector<ui::SaveButton *> tiles;
		for (const SearchView::SaveTile &tile : view.saveTiles)
		{
			if (tile.button->GetParentWindow() == &view)
			{
				tiles.push_back(tile.button);
			}
		}
		return tiles;
	}
	static const std::vector<ui::Button *> &Tags(SearchView &view)
	{
		return view.tagButtons;
	}
	// Empty when no status text is on the window.
	static String Status(SearchView &view)
	{
		if (!view.statusLabel || view.statusLabel->GetParentWindow() != &view)
		{
			return String();
		}
		return view.statusLabel->GetText();
	}
	static bool ShowsTagBlock(SearchView &view)
	{
		return view.tagsLabel->GetParentWindow() == &view && view.motdLabel->GetParentWindow() == &view;
	}
	static ui::Textbox *SearchField(SearchView &view)
	{
		return view.searchField;
	}
	static ui::Textbox *PageBox(SearchView &view)
	{
		return view.pageTextbox;
	}
	static ui::Label *PageCount(SearchView &view)
	{
		return view.pageCountLabel;
	}
	static ui::Spinner *Spinner(SearchView &view)
	{
		return view.loadingSpinner;
	}
	// In the order: favourites, sort, own, previous, next, delete, publish, favourite selected, clear selection.
	static std::map<std::string, ui::Button *> Buttons(SearchView &view)
	{
		return { { "favourites", view.favouriteToggle }, { "sort", view.sortButton }, { "own", view.ownButton },
			{ "previous", view.previousButton }, { "next", view.nextButton }, { "delete", view.removeSelected },
			{ "publish", view.unpublishSelected }, { "favourite", view.favouriteSelected },
			{ "clear", view.clearSelection } };
	}
};

namespace browser_test
{
constexpr int ESCAPE = 27;
constexpr int RETURN = 13;
constexpr int LEFT_CTRL = 0x400000E0;

// One save of a list answer: id, votes, author and published flag.
struct ListedSave
{
	int id;
	int votesUp = 10;
	int votesDown = 2;
	std::string author = "sandy";
	bool published = true;
};

inline std::vector<ListedSave> NumberedSaves(int count, int firstID = 1000)
{
	std::vector<ListedSave> saves;
	for (int index = 0; index < count; ++index)
	{
		saves.push_back(ListedSave{ firstID + index });
	}
	return saves;
}

inline std::string SavesBody(const std::vector<ListedSave> &saves, int total)
{
	Json::Value body;
	body["Count"] = total;
	body["Saves"] = Json::Value(Json::arrayValue);
	for (const ListedSave &save : saves)
	{
		Json::Value entry;
		entry["ID"] = save.id;
		entry["Created"] = 1700000000;
		entry["Updated"] = 1700000100;
		entry["ScoreUp"] = save.votesUp;
		entry["ScoreDown"] = save.votesDown;
		entry["Username"] = save.author;
		entry["Name"] = "Save " + std::to_string(save.id);
		entry["Version"] = 3;
		entry["Published"] = save.published;
		body["Saves"].append(entry);
	}
	return Json::writeString(Json::StreamWriterBuilder(), body);
}

inline std::string TagsBody(const std::vector<std::pair<std::string, int>> &tags)
{
	Json::Value body;
	body["TagTotal"] = int(tags.size());
	body["Tags"] = Json::Value(Json::arrayValue);
	for (const auto &[tag, count] : tags)
	{
		Json::Value entry;
		entry["Tag"] = tag;
		entry["Count"] = count;
		body["Tags"].append(entry);
	}
	return Json::writeString(Json::StreamWriterBuilder(), body);
}

// A reply member for the script: the body as given, with an optional delay in seconds.
inline Json::Value Reply(const std::string &body, double delay = 0, int status = 200)
{
	Json::Value reply;
	reply["status"] = status;
	reply["body"] = body;
	if (delay > 0)
	{
		reply["delay"] = delay;
	}
	return reply;
}

inline std::string PercentDecode(const std::string &text)
{
	std::string decoded;
	for (size_t index = 0; index < text.size(); ++index)
	{
		if (text[index] == '%' && index + 2 < text.size())
		{
			decoded += char(std::stoi(text.substr(index + 1, 2), nullptr, 16));
			index += 2;
		}
		else
		{
			decoded += text[index] == '+' ? ' ' : text[index];
		}
	}
	return decoded;
}

// The decoded query fields of a logged path.
inline std::map<std::string, std::string> QueryFields(const std::string &path)
{
	std::map<std::string, std::string> fields;
	size_t start = path.find('?');
	while (start != std::string::npos)
	{
		size_t end = path.find('&', start + 1);
		std::string field = path.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
		size_t equals = field.find('=');
		fields[PercentDecode(field.substr(0, equals))] =
			equals == std::string::npos ? std::string() : PercentDecode(field.substr(equals + 1));
		start = end;
	}
	return fields;
}
}

class SaveBrowserTest : public OnlineScreenTest
{
protected:
	using Access = SearchViewTestAccess;

	// What the preview hook was asked to open.
	struct PreviewRequest
	{
		int saveID;
		int saveDate;
		bool instant;
	};

	// A preview that the test ends by hand, with or without a chosen save.
	class FakePreview : public ChildScreen
	{
	public:
		explicit FakePreview(std::function<void(const SaveInfo *)> chosen)
			: window(new ui::Window(ui::Point(100, 100), ui::Point(200, 100))), chosen(std::move(chosen))
		{
		}
		~FakePreview() override
		{
			window->CloseActiveWindow();
			delete window;
		}
		ui::Window *GetView() const override
		{
			return window;
		}
		void End(const SaveInfo *save)
		{
			window->CloseActiveWindow();
			HasExited = true;
			chosen(save);
		}

	private:
		ui::Window *window;
		std::function<void(const SaveInfo *)> chosen;
	};

	void SetUp() override
	{
		OnlineScreenTest::SetUp();
		routes = Json::Value(Json::objectValue);
	}
	void TearDown() override
	{
		delete controller;
		OnlineScreenTest::TearDown();
	}

	// Sets one route of the reply script, keeping the others.
	void Route(const std::string &path, const Json::Value &reply)
	{
		routes[path] = reply;
		Script(Json::writeString(Json::StreamWriterBuilder(), routes));
	}
	void ServeSaves(const std::vector<browser_test::ListedSave> &saves, int total, double delay = 0)
	{
		Route("/Browse.json", browser_test::Reply(browser_test::SavesBody(saves, total), delay));
	}
	void ServeTags(const std::vector<std::pair<std::string, int>> &tags, double delay = 0)
	{
		Route("/Browse/Tags.json", browser_test::Reply(browser_test::TagsBody(tags), delay));
	}

	SearchView &Open()
	{
		controller = new SearchController([this] { ++doneCount; },
			[this](int saveID, int saveDate, bool instant, std::function<void(const SaveInfo *)> chosen) {
				previewRequests.push_back(PreviewRequest{ saveID, saveDate, instant });
				preview = new FakePreview(std::move(chosen));
				return preview;
			},
			[this] { return now; });
		Engine().ShowWindow(controller->GetView());
		Engine().Tick();
		return View();
	}
	SearchView &View()
	{
		return *static_cast<SearchView *>(controller->GetView());
	}
	bool TickUntilLoaded()
	{
		return TickUntil([&] { return !Access::Spinner(View())->visible; });
	}
	// Every request for the path, oldest first.
	std::vector<Json::Value> RequestsFor(const std::string &path)
	{
		std::vector<Json::Value> found;
		for (const Json::Value &request : Requests())
		{
			std::string logged = request["path"].asString();
			if (logged.substr(0, logged.find('?')) == path)
			{
				found.push_back(request);
			}
		}
		return found;
	}
	std::vector<std::map<std::string, std::string>> SearchQueries()
	{
		std::vector<std::map<std::string, std::string>> queries;
		for (const Json::Value &request : RequestsFor("/Browse.json"))
		{
			queries.push_back(browser_test::QueryFields(request["path"].asString()));
		}
		return queries;
	}
	bool WaitForSearches(size_t count)
	{
		return fake_service::WaitFor([&] { return RequestsFor("/Browse.json").size() >= count; },
			std::chrono::seconds(10));
	}
	void SignIn(User::Elevation elevation = User::ElevationNone, const std::string &name = "sandy")
	{
		User user(42, name);
		user.SessionID = "sid";
		user.SessionKey = "key";
		user.UserElevation = elevation;
		Client::Instance().SetSignedInUser(user);
	}
	// A tick first: a window that took components off in its last event walks no components until its next tick.
	void Click(ui::Component *component)
	{
		Engine().Tick();
		ui::Point position = component->GetScreenPos() + ui::Point(component->size.X / 2, component->size.Y / 2);
		Engine().onMouseMove(position.X, position.Y);
		Engine().onMouseDown(position.X, position.Y, 1);
		Engine().onMouseUp(position.X, position.Y, 1);
	}
	// Each with a tick first, as Click.
	void Type(const String &text)
	{
		Engine().Tick();
		Engine().onTextInput(text);
	}
	void Key(int key, bool repeat = false)
	{
		Engine().Tick();
		Engine().onKeyPress(key, 0, repeat, false, false, false);
	}

	// The texts of the top window's labels, also those inside its panels, each followed by "|".
	std::string TopWindowText()
	{
		std::string text;
		ui::Window *top = Engine().GetTopWindow();
		std::function<void(ui::Component *)> collect = [&](ui::Component *component) {
			if (auto *label = dynamic_cast<ui::Label *>(component))
			{
				text += label->GetText().EncodeUtf8() + "|";
			}
			if (auto *panel = dynamic_cast<ui::Panel *>(component))
			{
				for (int index = 0; index < panel->GetChildCount(); ++index)
				{
					collect(panel->GetChild(index));
				}
			}
		};
		for (int index = 0; top && index < top->GetComponentCount(); ++index)
		{
			collect(top->GetComponent(index));
		}
		return text;
	}

	SearchController *controller = nullptr;
	// The browser's clock, in milliseconds.
	uint32_t now = 1000;
	int doneCount = 0;
	std::vector<PreviewRequest> previewRequests;
	// The last preview opened; the browser owns it.
	FakePreview *preview = nullptr;
	Json::Value routes;
};
