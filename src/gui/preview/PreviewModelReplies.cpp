// Reading the service's answers about one save: its record and a page of its comments. Any answer that is not
// what the service promised ends the reading with the parts read so far, never with a crash.
#include "gui/preview/PreviewModel.h"

#include "client/ClientJson.h"
#include "client/SaveInfo.h"
#include "gui/preview/SaveComment.h"

#include <exception>
#include <list>

namespace
{
// The one user name whose comments stand out in the list.
const ByteString HIGHLIGHTED_USER_NAME = "Quarzel";
// The id the service gives the record of a save it does not have.
constexpr int MISSING_SAVE_ID = 404;
}

bool PreviewModel::ParseSaveInfo(const ByteString &body)
{
	delete saveInfo;
	saveInfo = nullptr;
	try
	{
		Json::Value document = ReadJsonDocument(body);
		std::list<ByteString> tags;
		ForEachElement(document["Tags"], [&tags](const Json::Value &tag) { tags.push_back(tag.asString()); });
		auto *info = new SaveInfo(document["ID"].asInt(), document["DateCreated"].asInt(), document["Date"].asInt(),
			document["ScoreUp"].asInt(), document["ScoreDown"].asInt(), document["ScoreMine"].asInt(),
			document["Username"].asString(), JsonText(document["Name"]), JsonText(document["Description"]),
			document["Published"].asBool(), tags);
		saveInfo = info;
		info->favourite = document["Favourite"].asBool();
		info->comments = document["Comments"].asInt();
		info->views = document["Views"].asInt();
		info->SetVersion(document["Version"].asInt());
		if (info->GetID() == MISSING_SAVE_ID && saveID != MISSING_SAVE_ID)
		{
			StartPlaceholderDownload();
		}
		return true;
	}
	catch (const std::exception &)
	{
		delete saveInfo;
		saveInfo = nullptr;
		return false;
	}
}

void PreviewModel::ParseComments(const ByteString &body)
{
	saveComments = new std::vector<SaveComment *>();
	try
	{
		Json::Value document = ReadJsonDocument(body);
		ForEachElement(document, [this](const Json::Value &entry) {
			int32_t authorID = ByteString(entry["UserID"].asString()).ToNumber<int32_t>();
			ByteString authorName = entry["Username"].asString();
			ByteString formatted = entry["FormattedUsername"].asString();
			if (formatted == HIGHLIGHTED_USER_NAME)
			{
				formatted = "\bt" + formatted;
			}
			saveComments->push_back(new SaveComment(authorID, authorName, formatted, JsonText(entry["Text"])));
		});
	}
	catch (const std::exception &)
	{
		// The comments read before the one that failed stay in the list.
	}
}
