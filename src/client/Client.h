// Client: the process-wide keeper of what outlives a screen: preferences, the signed-in user, listeners, local
// files, stamps, authorship, the desktop integration and the last error of the web calls.
//
// Sections of the class: the object and its listeners (Client.cpp), preferences (ClientPreferences.cpp),
// local files (ClientFiles.cpp), stamps (ClientStamps.cpp), authorship (ClientAuthorship.cpp), desktop
// integration (ClientDesktopIntegration.cpp), server replies and the last error (ClientServerReply.cpp), the
// start-up check (ClientStartup.cpp), and the blocking web calls about saves (ClientSaves.cpp), tags
// (ClientTags.cpp) and signing in (ClientLogin.cpp).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <json/json.h>

#include "client/ClientListener.h"
#include "client/UpdateInfo.h"
#include "client/User.h"
#include "client/WebCallStatus.h"
#include "common/String.h"

class GameSave;
class SaveFile;
class SaveInfo;

namespace http
{
class Request;
}

class Client
{
public:
	// The program's one client, built on first use.
	static Client &Instance();

	// Reads "quarzel.pref" in the working directory. The program uses Instance(); tests build their own.
	Client();
	~Client();
	Client(const Client &) = delete;
	Client &operator=(const Client &) = delete;

	// The object, its user and its listeners.
	bool IsFirstRun() const;
	// Listeners are registered and told on the main thread; the client never owns one.
	void AddListener(ClientListener *listener);
	void RemoveListener(ClientListener *listener);
	void SetSignedInUser(const User &user);
	User GetSignedInUser() const;
	String GetMessageOfTheDay() const;
	void SetMessageOfTheDay(String message);
	UpdateInfo GetUpdateInfo() const;
	std::vector<std::pair<String, ByteString>> GetServerNotifications() const;
	// Cancels the start-up requests, stops the request manager and writes the preferences.
	void ShutDownClient();

	// Preferences: dotted keys name nested members ("Renderer.ColourMode"). A look-up that finds nothing it can
	// convert gives its default, an array look-up an empty vector; a look-up never changes the document.
	ByteString LookUpPrefByteString(ByteString key, ByteString defaultValue) const;
	// Invalid UTF-8 gives the default.
	String LookUpPrefString(ByteString key, String defaultValue) const;
	double LookUpPrefNumber(ByteString key, double defaultValue) const;
	int32_t LookUpPrefInteger(ByteString key, int32_t defaultValue) const;
	uint32_t LookUpPrefUInteger(ByteString key, uint32_t defaultValue) const;
	bool LookUpPrefBool(ByteString key, bool defaultValue) const;
	std::vector<ByteString> LookUpPrefByteStringArray(ByteString key) const;
	std::vector<String> LookUpPrefStringArray(ByteString key) const;
	std::vector<double> LookUpPrefNumberArray(ByteString key) const;
	std::vector<int32_t> LookUpPrefIntegerArray(ByteString key) const;
	std::vector<uint32_t> LookUpPrefUIntegerArray(ByteString key) const;
	std::vector<bool> LookUpPrefBoolArray(ByteString key) const;
	// A store whose path runs through a member that is not an object is dropped. Nothing reaches the file
	// before SavePreferences.
	void StorePref(ByteString key, Json::Value value);
	void StorePrefArray(ByteString key, std::vector<Json::Value> values);
	// Throws ConversionError for a code unit that UTF-8 cannot hold.
	void StorePrefString(ByteString key, String value);
	// Replaces "quarzel.pref" whole; a failure leaves the old file as it was.
	void SavePreferences();

	// Local files. Paths are used as given, relative to the working directory; safe on any thread.
	// 0 when the folder was made (mode 0755), -1 otherwise.
	static int CreateFolder(ByteString path);
	// True on failure. The file is replaced whole, so a failed write leaves the old content.
	static bool WriteWholeFile(const std::vector<char> &bytes, ByteString path);
	static bool WriteWholeFile(const std::vector<unsigned char> &bytes, ByteString path);
	// The path can be opened for reading; a folder counts.
	static bool PathExists(ByteString path);
	// The content of a regular file; empty when the path is no regular file or cannot be read.
	static std::vector<unsigned char> ReadWholeFile(ByteString path);
	// The entries (longer than four bytes) whose name ends with the extension and whose path contains the
	// search text, without regard to ASCII case; in the folder's own order.
	static std::vector<ByteString> ListFolder(ByteString folder, ByteString search, ByteString extension);
	// The search text must already be in lower case.
	static std::vector<ByteString> CollectFolderEntries(ByteString folder, ByteString search,
		std::vector<ByteString> extensions);
	// Null when the path cannot be opened; a file that does not parse gives a record with its loading error.
	static std::unique_ptr<SaveFile> LoadSaveFile(ByteString path);

	// Stamps: the files "stamps/<name>.stm" and the index "stamps/stamps.def"; main thread only.
	// The new stamp's name, or empty when nothing could be written.
	ByteString StoreStamp(GameSave *save);
	std::unique_ptr<SaveFile> LoadStamp(ByteString name);
	void RemoveStamp(ByteString name);
	void MoveStampToFront(ByteString name);
	int GetStampCount() const;
	std::vector<ByteString> GetStamps(int start, int count) const;
	void RebuildStampList();
	void WriteStampIndex();
	void ReadStampIndex();

	// Authorship of the simulation in the field; main thread only.
	void WriteAuthorship(Json::Value &record) const;
	void MergeAuthorship(Json::Value placed);
	void AddAuthorshipLinks(Json::Value list);
	Json::Value GetAuthorInfo() const;
	void SetAuthorInfo(Json::Value record);

	// Registers the save file type, the save-link scheme and a launcher with the desktop.
	bool InstallDesktopIntegration();

	// The start-up check, on the main thread. StartClient runs once, after the preferences and the command line:
	// the post-update step, the request manager (unless the network is disabled), the stamp index and the two
	// start-up requests. PollServer handles each reply once it is there.
	void StartClient(ByteString proxy, bool disableNetwork);
	void PollServer();
	// True when the request was done and has been handled; it is gone then.
	bool HandleStartupReply(http::Request *request, bool isMain);
	void AddServerNotification(std::pair<String, ByteString> notification);

	// Blocking web calls. Each one first empties the last error and leaves the reason of a failure there;
	// they may run on any thread, and GetThreadLastError gives a worker the text of its own call.
	// The records read before a part of the answer could not be read; the total is the server's count.
	std::vector<std::unique_ptr<SaveInfo>> SearchSaves(int start, int count, String query, ByteString sort,
		ByteString category, int &total);
	// A date of 0 asks for the current version. Null on failure.
	std::unique_ptr<SaveInfo> GetSave(int saveID, int saveDate);
	// Empty on failure.
	std::vector<unsigned char> GetSaveData(int saveID, int saveDate);
	// The save's id is 0 from the start of the upload, and the server's id after a success.
	WebCallStatus UploadSave(SaveInfo &save);
	// Direction 1 votes up, any other value down.
	WebCallStatus VoteSave(int saveID, int direction);
	WebCallStatus FavouriteSave(int saveID, bool favourite);
	WebCallStatus DeleteSave(int saveID);
	WebCallStatus UnpublishSave(int saveID);
	WebCallStatus PublishSave(int saveID);
	WebCallStatus AddComment(int saveID, String comment);
	WebCallStatus ReportSave(int saveID, String reason);
	// The save's tags after the change, in the server's order; null on failure.
	std::unique_ptr<std::list<ByteString>> AddTag(int saveID, ByteString tag);
	std::unique_ptr<std::list<ByteString>> RemoveTag(int saveID, ByteString tag);
	// The popular tags with their use counts, in the server's order, and the number of tags on the server.
	std::vector<std::pair<ByteString, int>> GetTags(int start, int count, String query, int &total);
	// Fills the user on success; it becomes the signed-in user only through SetSignedInUser.
	WebCallStatus Login(const ByteString &userName, const ByteString &password, User &user);

	// Server replies and the last error. The check writes the last error and nothing else of the client.
	WebCallStatus CheckServerReply(const ByteString &body, int status, bool json);
	// The latest last error of any thread.
	String GetLastError() const;
	// The last error that the calling thread left, so that a worker hands on the text of its own call.
	static String GetThreadLastError();
	void SetLastError(String error);

private:
	void notifyUpdateAvailable();
	void notifyAuthUserChanged();
	void notifyMessageOfTheDay();
	void notifyNewNotification(std::pair<String, ByteString> notification);
	template<class Call>
	void TellListeners(Call call);

	void ApplyStartupReply(const Json::Value &reply, bool isMain);
	void OfferUpdate(const UpdateInfo &offer);
	std::unique_ptr<std::list<ByteString>> EditTag(const char *operation, int saveID, ByteString tag);
	// The signed-in user, or nothing after the last error became "Not authenticated".
	std::optional<User> RequireSignedInUser();
	// The common end of the calls that only say yes or no: one request with the session headers, then the check.
	WebCallStatus SendWithSession(const User &user, ByteString uri, std::map<ByteString, ByteString> form, bool json);
	std::unique_ptr<SaveInfo> ReadSaveInformation(const ByteString &body);

	void ReadPreferencesFile();
	ByteString NextFreeStampName();

	String messageOfTheDay;
	std::vector<std::pair<String, ByteString>> serverNotifications;
	// The start-up requests, owned until they are handled or cancelled.
	http::Request *versionCheckRequest = nullptr;
	http::Request *alternateVersionCheckRequest = nullptr;
	bool usingAltUpdateServer = false;
	bool updateAvailable = false;
	UpdateInfo updateInfo;
	String lastError;
	// No preferences file could be opened at construction.
	bool firstRun = false;
	// Newest first, as the index keeps them.
	std::list<ByteString> stampIDs;
	int32_t lastStampTime = 0;
	int32_t lastStampCounter = 0;
	User authUser;
	// Null or an object.
	Json::Value preferences;
	// Null or an object.
	Json::Value authors;
	std::vector<ClientListener *> listeners;
	// Guards preferences, authUser and lastError: web calls run on workers, and the update download stores
	// preferences from its task. Never held while a listener runs or a request waits.
	mutable std::mutex clientMutex;
};
